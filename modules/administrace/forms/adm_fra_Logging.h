#pragma once

#include "repository/forms/rps_Frame.h"

#include <QPointer>

#include <memory>

class QComboBox;
class QStandardItemModel;
class TacDatabase;
class TacSelectProc;
class TacTransaction;
class TaoLogging;

namespace kis::data {
class DataSetModel;
}

namespace Ui {
class TAdmFraLogging;
}

// The audit log of a company database: a filter panel over the entries the database gives
// (P_SYS$LOGDATA_READ). The frame works in the database of its object with a connection of its
// own as the logged-in user (role USERS) and reads nothing until "Načíst data" is pressed.
class TAdmFraLogging : public TrpsFrame
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TAdmFraLogging(QWidget* parent = nullptr, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr);
    ~TAdmFraLogging() override;

    void AfterCreate() override;

    TacDatabase* Connection() const { return m_database; }
    TacSelectProc* LogDataProc() const { return m_logData; }
    // Reads the entries the filters select; a refused filter is said and nothing is read.
    void ReadData();

private:
    void Connect(const TaoLogging& node);
    void FillComboBoxes();
    void FillComboBox(QComboBox* combo, const QString& procedure, const QString& textField,
                      const QString& valueField, const QString& idParameter);
    void ShowLog();
    static QVariant SelectedValue(const QComboBox* combo);

    std::unique_ptr<Ui::TAdmFraLogging> m_ui;
    TacDatabase* m_database;
    TacTransaction* m_transaction;
    TacSelectProc* m_logData;
    TacSelectProc* m_lists;
    kis::data::DataSetModel* m_logModel;
    QStandardItemModel* m_operations;
};
