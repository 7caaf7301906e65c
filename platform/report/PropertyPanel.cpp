/*
 * Shows the properties of one element as a table of captions and editors and writes the edits back
 * into the element. Reload builds a row for each entry of the element's property table, and
 * EditorFor picks the widget by the property's kind. The editors' signals end in Write, which
 * drops unchanged values, checks a new name, sets the value and emits PropertyChanged. Editors
 * whose face does not follow the edit, such as buttons, ask for a queued Reload afterwards.
 */
#include "PropertyPanel.h"

#include "Layout.h"

#include <QBuffer>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kis::report {

namespace {

QIcon Swatch(const QColor& color)
{
    QPixmap pixmap(16, 16);
    // An invalid colour means none and gives a see-through square.
    pixmap.fill(color.isValid() ? color : QColor(Qt::transparent));
    return QIcon(pixmap);
}

// Marks a text that goes on: "a" stays "a", while "a" followed by a second line gives "a ...".
QString FirstLine(const QString& text)
{
    const QString line = text.section(QLatin1Char('\n'), 0, 0);
    return text.contains(QLatin1Char('\n')) ? line + QStringLiteral(" ...") : line;
}

QComboBox* NamesBox(const QStringList& names, const QString& current)
{
    auto* box = new QComboBox;
    // Editable, so that a stored name missing from the list is still shown and can be kept; the
    // empty first item lets the user clear the name.
    box->setEditable(true);
    box->addItem(QString());
    box->addItems(names);
    box->setCurrentText(current);
    return box;
}

} // namespace

// Runs a modal dialog over a copy of the text. The caller's string changes only when the dialog is
// accepted and true is returned; after Storno it is untouched.
bool EditText(QWidget* parent, const QString& title, QString& text, bool code)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.resize(640, 420);
    auto* layout = new QVBoxLayout(&dialog);
    auto* editor = new QPlainTextEdit(text);
    editor->setObjectName(QStringLiteral("edText"));
    if (code) {
        editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    layout->addWidget(editor);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Storno"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = editor->toPlainText();
    return true;
}

PropertyPanel::PropertyPanel(QWidget* parent) : QTableWidget(parent)
{
    setColumnCount(2);
    setHorizontalHeaderLabels({QStringLiteral("Vlastnost"), QStringLiteral("Hodnota")});
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// Both pointers are borrowed, so the panel must get another element or null before the shown one
// is deleted. A null element empties the table; without a layout a new name is checked for its
// form but not for duplicates.
void PropertyPanel::SetElement(Element* element, Layout* layout)
{
    m_element = element;
    m_layout = layout;
    Reload();
}

void PropertyPanel::Reload()
{
    clearContents();
    // Dropping the rows also drops the old editors, whose handlers belong to the previous
    // element's entries.
    setRowCount(0);
    if (!m_element)
        return;
    const PropertyTable& table = m_element->Properties();
    setRowCount(static_cast<int>(table.size()));
    // The editors' handlers keep references to these entries, not copies, so the property table
    // must stay in place as long as the rows exist.
    for (int row = 0; row < static_cast<int>(table.size()); ++row) {
        auto* caption = new QTableWidgetItem(table[row].Info.Caption);
        caption->setToolTip(table[row].Info.Name);
        setItem(row, 0, caption);
        setCellWidget(row, 1, EditorFor(table[row]));
    }
    resizeRowsToContents();
}

void PropertyPanel::Write(const PropertyEntry& entry, const QVariant& value)
{
    // Stops signals that bring no change, such as leaving a line edit with its text as it was, so
    // PropertyChanged is emitted for real changes only.
    if (!m_element || entry.Get(*m_element) == value)
        return;
    if (entry.Info.Name == QLatin1String("Name") && !AcceptName(value.toString())) {
        // Puts the old name back into the editor. The call is queued because Reload removes the
        // very editor whose signal is being handled here.
        QMetaObject::invokeMethod(this, &PropertyPanel::Reload, Qt::QueuedConnection);
        return;
    }
    entry.Set(*m_element, value);
    emit PropertyChanged(entry.Info.Name);
}

bool PropertyPanel::AcceptName(const QString& name)
{
    // Finding the edited element itself under the name is no clash; another element with it is.
    const Element* other = m_layout ? m_layout->FindElement(name) : nullptr;
    if (IsValidElementName(name) && (!other || other == m_element))
        return true;
    QMessageBox::warning(
        this, QStringLiteral("Název prvku"),
        QStringLiteral("Název „%1“ není platný nebo už ho má jiný prvek. Název začíná písmenem a "
                       "obsahuje jen písmena bez diakritiky, číslice a podtržítka.")
            .arg(name));
    return false;
}

// Each editor gets its value before its signal is connected, so building a row writes nothing into
// the element. The returned widget has no parent yet; setCellWidget in Reload takes it over.
QWidget* PropertyPanel::EditorFor(const PropertyEntry& entry)
{
    const QVariant value = entry.Get(*m_element);
    const PropertyInfo& info = entry.Info;
    switch (info.Kind) {
    case PropertyKind::Length:
    case PropertyKind::Number: {
        auto* box = new QDoubleSpinBox;
        // A length has one decimal and may be negative, a plain number has two and starts at 0.
        // The box shows a stored 12.34 mm as 12.3, but the element keeps 12.34 until the user
        // changes the value.
        box->setDecimals(info.Kind == PropertyKind::Length ? 1 : 2);
        box->setRange(info.Kind == PropertyKind::Length ? -1000 : 0, 5000);
        box->setSingleStep(info.Kind == PropertyKind::Length ? 0.5 : 1);
        box->setValue(value.toDouble());
        // Without this, typing 125 would write 1, then 12, then 125 into the element.
        box->setKeyboardTracking(false);
        connect(box, &QDoubleSpinBox::valueChanged, this, [this, &entry](double v) { Write(entry, v); });
        return box;
    }
    case PropertyKind::Boolean: {
        auto* box = new QCheckBox;
        box->setChecked(value.toBool());
        connect(box, &QCheckBox::toggled, this, [this, &entry](bool v) { Write(entry, v); });
        return box;
    }
    case PropertyKind::Choice: {
        auto* box = new QComboBox;
        for (int i = 0; i < info.Values.size(); ++i)
            box->addItem(info.Captions.value(i), info.Values[i]);
        // The captions are shown and the stored values travel as item data. A value that is not in
        // the list gives index -1, so nothing is selected.
        box->setCurrentIndex(box->findData(value.toString()));
        connect(box, &QComboBox::currentIndexChanged, this,
                [this, &entry, box] { Write(entry, box->currentData().toString()); });
        return box;
    }
    case PropertyKind::Color: {
        auto* button = new QToolButton;
        button->setPopupMode(QToolButton::InstantPopup);
        const auto color = value.value<QColor>();
        button->setIcon(Swatch(color));
        button->setText(color.isValid() ? color.name() : QStringLiteral("žádná"));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        auto* menu = new QMenu(button);
        menu->addAction(QStringLiteral("Vybrat barvu..."), this, [this, &entry, color] {
            const QColor chosen = QColorDialog::getColor(color.isValid() ? color : QColor(Qt::black), this);
            // A cancelled colour dialog returns an invalid colour, which would otherwise be
            // written as "none".
            if (chosen.isValid()) {
                Write(entry, chosen);
                QMetaObject::invokeMethod(this, &PropertyPanel::Reload, Qt::QueuedConnection);
            }
        });
        menu->addAction(QStringLiteral("Žádná barva"), this, [this, &entry] {
            Write(entry, QColor());
            QMetaObject::invokeMethod(this, &PropertyPanel::Reload, Qt::QueuedConnection);
        });
        button->setMenu(menu);
        return button;
    }
    case PropertyKind::FontFamily: {
        auto* box = new QFontComboBox;
        box->setCurrentFont(QFont(value.toString()));
        connect(box, &QFontComboBox::currentFontChanged, this,
                [this, &entry](const QFont& font) { Write(entry, font.family()); });
        return box;
    }
    case PropertyKind::Pipeline:
    case PropertyKind::Field: {
        QStringList names;
        if (info.Kind == PropertyKind::Pipeline && PipelineNames)
            names = PipelineNames();
        // The fields offered are those of the pipeline the element names while the row is being
        // built. When the callback is not set the list stays empty, and the name can still be
        // typed.
        if (info.Kind == PropertyKind::Field && FieldNames)
            names = FieldNames(m_element->Property(QStringLiteral("DataPipeline")).toString());
        QComboBox* box = NamesBox(names, value.toString());
        // Fires on typing as well as on choosing, so the element follows each change of the text.
        connect(box, &QComboBox::currentTextChanged, this,
                [this, &entry](const QString& text) { Write(entry, text.trimmed()); });
        return box;
    }
    case PropertyKind::MultiLine:
    case PropertyKind::Script: {
        auto* button =
            new QPushButton(value.toString().isEmpty() ? QStringLiteral("...") : FirstLine(value.toString()));
        button->setToolTip(value.toString());
        button->setStyleSheet(QStringLiteral("text-align:left"));
        connect(button, &QPushButton::clicked, this, [this, &entry] {
            // Read again at the click, as the element may have changed since the button was made.
            QString text = entry.Get(*m_element).toString();
            if (EditText(this, QStringLiteral("%1 - %2").arg(m_element->Name, entry.Info.Caption), text,
                         entry.Info.Kind == PropertyKind::Script)) {
                Write(entry, text);
                QMetaObject::invokeMethod(this, &PropertyPanel::Reload, Qt::QueuedConnection);
            }
        });
        return button;
    }
    case PropertyKind::Picture: {
        auto* button = new QToolButton;
        button->setPopupMode(QToolButton::InstantPopup);
        // Rounded up, so that a small picture does not show as 0 kB: 1 byte gives 1, 1024 bytes
        // give 1 and 1025 give 2.
        button->setText(value.toByteArray().isEmpty()
                            ? QStringLiteral("(žádný)")
                            : QStringLiteral("%1 kB").arg((value.toByteArray().size() + 1023) / 1024));
        auto* menu = new QMenu(button);
        menu->addAction(QStringLiteral("Načíst ze souboru..."), this, [this, &entry] {
            const QString file =
                QFileDialog::getOpenFileName(this, QStringLiteral("Obrázek"), QString(),
                                             QStringLiteral("Obrázky (*.png *.jpg *.jpeg *.bmp *.ico)"));
            QFile picture(file);
            if (file.isEmpty() || !picture.open(QIODevice::ReadOnly))
                return;
            const QByteArray bytes = picture.readAll();
            // Decoded only as a check; the element stores the file's bytes unchanged.
            if (QImage::fromData(bytes).isNull()) {
                QMessageBox::warning(this, QStringLiteral("Obrázek"), QStringLiteral("Soubor není obrázek."));
                return;
            }
            Write(entry, bytes);
            QMetaObject::invokeMethod(this, &PropertyPanel::Reload, Qt::QueuedConnection);
        });
        menu->addAction(QStringLiteral("Vymazat"), this, [this, &entry] {
            Write(entry, QByteArray());
            QMetaObject::invokeMethod(this, &PropertyPanel::Reload, Qt::QueuedConnection);
        });
        button->setMenu(menu);
        return button;
    }
    case PropertyKind::Text:
        break;
    }
    auto* edit = new QLineEdit(value.toString());
    // Written on Enter or when the focus leaves, so a half-typed name does not reach the check in
    // Write.
    connect(edit, &QLineEdit::editingFinished, this, [this, &entry, edit] { Write(entry, edit->text()); });
    return edit;
}

} // namespace kis::report
