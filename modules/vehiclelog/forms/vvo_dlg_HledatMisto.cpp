/*
 * Lets the user pick a place of the map by typing part of its name. Each edit of the text reruns
 * Search, which refills the list and stores the place's index in each item; ChosenPlace reads that
 * index back from the current row. The dialog keeps a reference to the map, so the map must
 * outlive it, and its places must keep their order while an index is in use.
 */
#include "vvo_dlg_HledatMisto.h"

#include "vehiclelog/vvo_u_map.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TVvoDlgHledatMisto::TVvoDlgHledatMisto(const TVvoMap& map, QWidget* parent)
    : QDialog(parent), m_map(map), m_text(new QLineEdit(this)), m_found(new QListWidget(this))
{
    setObjectName(QStringLiteral("TVvoDlgHledatMisto"));
    setWindowTitle(QStringLiteral("Hledat místo"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("&Název místa:"), this);
    // The buddy makes the label's mnemonic, Alt+N, move the focus to the text field.
    label->setBuddy(m_text);
    m_text->setObjectName(QStringLiteral("edHledat"));
    m_found->setObjectName(QStringLiteral("lbNalezeno"));
    layout->addWidget(label);
    layout->addWidget(m_text);
    layout->addWidget(m_found, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Zrušit"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_text, &QLineEdit::textChanged, this, &TVvoDlgHledatMisto::Search);
    // A double click accepts like OK; the clicked row is already current by then, so ChosenPlace
    // returns it.
    connect(m_found, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    resize(320, 360);
    // The field starts empty and emits no textChanged, so the first search has to be run by hand.
    Search(QString());
}

void TVvoDlgHledatMisto::Search(const QString& text)
{
    // Deletes the old items too, since the list owns them.
    m_found->clear();
    for (const int place : m_map.FindPlaces(text)) {
        auto* item = new QListWidgetItem(m_map.Places()[place].Name, m_found);
        // The row number differs from the place's index, so the index travels with the item: for
        // hits 4 and 9, row 1 carries 9.
        item->setData(Qt::UserRole, place);
    }
    // Preselects the first hit so that OK works without a click; with no hits there is no current
    // row.
    if (m_found->count() > 0)
        m_found->setCurrentRow(0);
}

// Does not look at how the dialog was closed: after Cancel it still returns the current row, so
// callers must check the dialog's result first. Even after OK it is empty when nothing was found.
std::optional<int> TVvoDlgHledatMisto::ChosenPlace() const
{
    const QListWidgetItem* item = m_found->currentItem();
    if (!item)
        return std::nullopt;
    return item->data(Qt::UserRole).toInt();
}
