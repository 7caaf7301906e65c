/*
 * Edits a worker's bonus on the shared register form: the constructor binds the state combo, the
 * worker lookup and the unit with its item, and a new record starts unconfirmed, in state 1 and
 * dated today.
 */
#include "vpr_edit_PremiePracovniku.h"

#include "ui_vpr_edit_PremiePracovniku.h"

#include "repository/controls/rps_Properties.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include <QDate>

TVprEditPremiePracovniku::TVprEditPremiePracovniku(QObject* owner, const TVarList* parameters,
                                                   const TVarList* internalParameters)
    : TVprEditRegister(owner, parameters, internalParameters, VprRegisters::PremiePracovniku()),
      m_ui(std::make_unique<Ui::TVprEditPremiePracovniku>())
{
    m_ui->setupUi(tsMain());
    EditProperties()->AllowStates = true;
    EditProperties()->SetStateComboBox(m_ui->cbStavZaznamu);
    AttachWorker(*m_ui->lcPracovnik);
    VprAttachUnits(*m_ui->cbUtvar, *m_ui->cbPolozka);
    SetUpRegister(m_ui->lcPracovnik);
}

TVprEditPremiePracovniku::~TVprEditPremiePracovniku() = default;

void TVprEditPremiePracovniku::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    // The base class goes first, so the values below win if it fills the same fields.
    TVprEditRegister::DoMainQueryAfterInsert(dataSet);
    dataSet.FieldByName(QStringLiteral("SCHVALENO")).SetValue(0);
    dataSet.FieldByName(QStringLiteral("STAV_ZAZNAMU")).SetValue(1);
    dataSet.FieldByName(QStringLiteral("DATUM")).SetValue(QDate::currentDate());
}
