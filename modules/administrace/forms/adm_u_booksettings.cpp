/*
 * Edits the numbering settings of a book in a group box. Load puts a record into the widgets and
 * Settings reads a new one back from them. In between, ApplyEnabling keeps dependent options
 * consistent, and edits are announced by Changed, which m_loading holds back while Load fills the
 * widgets.
 */
#include "adm_u_booksettings.h"

#include "ui_adm_u_booksettings.h"

#include "administrace/adm_u_classes.h"

TAdmBookSettings::TAdmBookSettings(QWidget* parent)
    : QGroupBox(parent), m_ui(std::make_unique<Ui::TAdmBookSettings>())
{
    m_ui->setupUi(this);
    AdmMarkRequired(m_ui->edMaska);
    const auto changed = [this] {
        if (!m_loading)
            emit Changed();
    };
    // The options are adjusted before the signal, so a listener calling Settings gets the adjusted
    // values. One click can emit Changed more than once, as switching radio buttons toggles two of
    // them.
    const auto changedAndEnabled = [this, changed] {
        ApplyEnabling();
        changed();
    };
    for (QRadioButton* numbering : {m_ui->rbAutoCislovani, m_ui->rbGenerovani, m_ui->rbNeAutoCislovani})
        connect(numbering, &QRadioButton::toggled, this, changedAndEnabled);
    connect(m_ui->cbSouslednost, &QCheckBox::toggled, this, changedAndEnabled);
    connect(m_ui->edPocatek, &QSpinBox::valueChanged, this, changedAndEnabled);
    // textEdited reports typing only, not setText, unlike toggled and valueChanged, which also
    // fire on changes made by code.
    for (QLineEdit* edit : {m_ui->edKod, m_ui->edMaska})
        connect(edit, &QLineEdit::textEdited, this, changed);
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(m_ui->cbAktivni), static_cast<QAbstractButton*>(m_ui->cbDuplicity),
          static_cast<QAbstractButton*>(m_ui->rbNasledujici),
          static_cast<QAbstractButton*>(m_ui->rbNejmensi)})
        connect(button, &QAbstractButton::toggled, this, changed);
    ApplyEnabling();
}

TAdmBookSettings::~TAdmBookSettings() = default;

QLineEdit* TAdmBookSettings::CodeEdit() const
{
    return m_ui->edKod;
}

QLineEdit* TAdmBookSettings::MaskEdit() const
{
    return m_ui->edMaska;
}

// Enables everything first, then disables what the current choice rules out, so the result does
// not depend on the previous state.
void TAdmBookSettings::ApplyEnabling()
{
    m_ui->rgTypCislovani->setEnabled(true);
    m_ui->cbSouslednost->setEnabled(true);
    m_ui->cbDuplicity->setEnabled(true);
    if (m_ui->rbAutoCislovani->isChecked())
        m_ui->rbNasledujici->setChecked(true);
    if (!m_ui->rbGenerovani->isChecked())
        m_ui->rgTypCislovani->setEnabled(false);
    // Both cases force the duplicates check on and lock it. When neither holds any longer the box
    // is unlocked but stays ticked.
    if (m_ui->rbAutoCislovani->isChecked() || m_ui->cbSouslednost->isChecked()) {
        m_ui->cbDuplicity->setChecked(true);
        m_ui->cbDuplicity->setEnabled(false);
    }
}

void TAdmBookSettings::Load(const TacBookTypeDefaults& settings)
{
    m_loading = true;
    m_ui->edKod->setText(settings.Code);
    m_ui->edMaska->setText(settings.DocNoMask);
    m_ui->cbAktivni->setChecked(settings.Active);
    m_ui->edPocatek->setValue(settings.StartNumber);
    // AutoNumbering outranks NextNumberType: a record with AutoNumbering set and nnNotNumbering is
    // read back as nnContinuousSeries.
    if (settings.AutoNumbering) {
        m_ui->rbAutoCislovani->setChecked(true);
    } else if (settings.NextNumberType == nnNotNumbering) {
        m_ui->rbNeAutoCislovani->setChecked(true);
    } else {
        m_ui->rbGenerovani->setChecked(true);
        (settings.NextNumberType == nnUninterruptSeries ? m_ui->rbNejmensi : m_ui->rbNasledujici)
            ->setChecked(true);
    }
    m_ui->cbSouslednost->setChecked(settings.CheckSequence);
    m_ui->cbDuplicity->setChecked(settings.CheckDoubleCounting == 1);
    // Needed after the last setChecked: with CheckSequence true and CheckDoubleCounting 0, the
    // line above clears the box and this call ticks it again, so Settings returns 1.
    ApplyEnabling();
    m_loading = false;
}

// Starts from a default record, not the loaded one, so a field not assigned here keeps its
// default.
TacBookTypeDefaults TAdmBookSettings::Settings() const
{
    TacBookTypeDefaults settings;
    settings.Active = m_ui->cbAktivni->isChecked();
    settings.AutoNumbering = m_ui->rbAutoCislovani->isChecked();
    settings.Code = m_ui->edKod->text().trimmed();
    settings.DocNoMask = m_ui->edMaska->text().trimmed();
    settings.StartNumber = m_ui->edPocatek->value();
    settings.CheckSequence = m_ui->cbSouslednost->isChecked();
    settings.CheckDoubleCounting = m_ui->cbDuplicity->isChecked() ? 1 : 0;
    if (m_ui->rbNeAutoCislovani->isChecked())
        settings.NextNumberType = nnNotNumbering;
    else if (m_ui->rbGenerovani->isChecked() && m_ui->rbNejmensi->isChecked())
        settings.NextNumberType = nnUninterruptSeries;
    else
        settings.NextNumberType = nnContinuousSeries;
    return settings;
}
