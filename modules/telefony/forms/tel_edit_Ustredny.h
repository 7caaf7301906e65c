#pragma once

#include "tel_u_actsforothers.h"
#include "telefony/core/tel_u_xml.h"

#include "globalni/forms/glo_u_detail.h"

#include "repository/editors/rps_EditForm.h"
#include "repository/editors/rps_MDEditForm.h"

#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class TGloLookupList;
class TelRadioGroup;

namespace kis::ui {
class LookupCombo;
}

// A telephone exchange: how its call records are collected (a serial port, TCP/IP or its own
// database, the last decided by its type), with its outside lines and internal branches.
class TTelEditUstredny : public TTelActingForOthersForm<TrpsMDEditForm>
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelEditUstredny(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                          const TVarList* internalParameters = nullptr);

protected:
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;
    void DoMainDataSourceStateChange() override;

private:
    QWidget* BuildSerialGroup(QWidget* page);
    QWidget* BuildTcpGroup(QWidget* page);
    void ReadSerialPorts();
    // The chosen type's call format description; none when it has none. Throws ETelError when it
    // is not well-formed.
    std::optional<telefony::TTelXmlElement> TypeDescription() const;
    // The parser class named by the chosen type's call format; empty when it names none.
    QString ParserClass() const;
    // The type's default serial settings go into the record.
    void TypeChanged();
    // Which settings apply (and are required) follows the communication type and the PBX type.
    void UpdateControls();
    bool Editing() const;
    void ShowDefaultConfigurationError(const std::exception& error);

    TGloLookupList* m_types;
    TGloLookupList* m_ports;
    kis::ui::LookupCombo* m_type = nullptr;
    TelRadioGroup* m_communication = nullptr;
    QGroupBox* m_serial = nullptr;
    QGroupBox* m_tcp = nullptr;
    QComboBox* m_port = nullptr;
    QComboBox* m_baudRate = nullptr;
    QLineEdit* m_hostName = nullptr;
    QLineEdit* m_hostPort = nullptr;
    QLineEdit* m_dbName = nullptr;
    QLineEdit* m_dbUser = nullptr;
    QLineEdit* m_dbPassword = nullptr;
    TGloDetailParts m_lines;
    TGloDetailParts m_branches;
};

// An outside line of an exchange: its phone number and the kind of its tariff impulses.
class TTelEditLinky : public TTelActingForOthersForm<TrpsEditForm>
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelEditLinky(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                       const TVarList* internalParameters = nullptr);

protected:
    void DoMainQueryAfterInsert(kis::data::DataSet& dataSet) override;

private:
    void SetDefaultImpulseType();

    TGloLookupList* m_numbers;
    TGloLookupList* m_impulseTypes;
};

// An internal branch of an exchange.
class TTelEditPobocka : public TTelActingForOthersForm<TrpsEditForm>
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelEditPobocka(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                         const TVarList* internalParameters = nullptr);
};
