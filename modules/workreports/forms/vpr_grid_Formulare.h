#pragma once

#include "repository/lists/rps_DocGridForm.h"

// What sets up a list of work-report forms (continuous or monthly): they differ only by these.
struct TVprFormulareList
{
    QString Caption;
    int HelpContext = 0;
    QString SecurityTag;
    QString Procedure;
    QString TableName;
    QString EditClassName;
    // The check of the selected forms' records before a delete, and the delete of one form.
    QString CheckProcedure;
    QString DeleteProcedure;
    bool AllowNotations = true;
};

// The list of a worker's work-report forms. A user who may not work with other workers' records
// opens and edits his own forms only; deleting forms first says when records of them will stay.
class TVprGridFormulare : public TrpsDocGridForm
{
    Q_OBJECT
public:
    TVprGridFormulare(QObject* owner, const TVarList* parameters, const TVarList* internalParameters,
                      const TVprFormulareList& list);

    bool OnEditRecordUpdate() override;
    void EditRecord() override;
    void DeleteRecord() override;

    bool EditAllWorkers() const { return m_editAllWorkers; }

protected:
    void AfterBuildUserInterface() override;

private:
    // Whether records of the selected forms stay after their delete; throws the database's error.
    bool RecordsStay(const QStringList& ids);

    TVprFormulareList m_list;
    bool m_editAllWorkers = true;
};

// "Formuláře výkazů práce": the continuous forms.
class TVprGridDenniPracovnik : public TVprGridFormulare
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprGridDenniPracovnik(QObject* owner = nullptr,
                                                const TVarList* parameters = nullptr,
                                                const TVarList* internalParameters = nullptr);
};

// "Formuláře měsíčních výkazů práce": the monthly forms.
class TVprGridMesicniPracovnik : public TVprGridFormulare
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprGridMesicniPracovnik(QObject* owner = nullptr,
                                                  const TVarList* parameters = nullptr,
                                                  const TVarList* internalParameters = nullptr);
};
