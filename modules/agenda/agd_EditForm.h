#pragma once

#include "agd_EditorPages.h"

#include "repository/editors/rps_EditForm.h"
#include "repository/editors/rps_MDEditForm.h"

#include <memory>

struct TGloDetailParts;

// The editor of one record of an agenda register, its pages built from the register's fields.
class TAgdEditForm : public TrpsEditForm
{
    Q_OBJECT
public:
    TAgdEditForm(const TAgdRegister& description, QObject* owner, const TVarList* parameters,
                 const TVarList* internalParameters);
    ~TAgdEditForm() override;

    const TAgdRegister& Description() const { return m_description; }
    // The control of a field; none for a hidden field.
    QWidget* Control(const QString& fieldName) const { return m_pages.Control(fieldName); }
    // The page of the fields named by it ("" the first one).
    QWidget* Page(const QString& name) const { return m_pages.Page(name); }
    TAgdEditorPages& Pages() { return m_pages; }

protected:
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;
    // After the lookups opened; errors close the form with the system's message.
    virtual void AfterInit();

private:
    const TAgdRegister& m_description;
    TAgdEditorPages m_pages;
};

// The editor of a register's record with the register's detail pages below its fields: each
// detail's rows are listed over the record and edited each in the detail's own editor.
class TAgdMDEditForm : public TrpsMDEditForm
{
    Q_OBJECT
public:
    TAgdMDEditForm(const TAgdRegister& description, QObject* owner, const TVarList* parameters,
                   const TVarList* internalParameters);
    ~TAgdMDEditForm() override;

    const TAgdRegister& Description() const { return m_description; }
    QWidget* Control(const QString& fieldName) const { return m_pages.Control(fieldName); }
    QWidget* Page(const QString& name) const { return m_pages.Page(name); }
    TAgdEditorPages& Pages() { return m_pages; }
    // The detail pages in the register's order.
    const TGloDetailParts& Detail(int index) const { return *m_details.at(std::size_t(index)); }

protected:
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;
    virtual void AfterInit();

private:
    const TAgdRegister& m_description;
    TAgdEditorPages m_pages;
    std::vector<std::unique_ptr<TGloDetailParts>> m_details;
};
