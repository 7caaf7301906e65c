/*
 * Builds a small fixed-size input dialog by hand, placing the prompt, the edit and the two buttons
 * from top to bottom, each measured from the one above. Horizontal sizes come from dialog units of
 * the current font, while some vertical gaps are plain pixels. SetMask may then restrict the edit,
 * either through EditMaskToInputMask or with a regular expression. The dialog ends with mrOk or
 * mrCancel, and the caller reads the text from the edit.
 */
#include "ac_InputForm.h"

#include "ac_DialogUnits.h"
#include "ac_Dialogs_Consts.h"
#include "ac_ModalResult.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>

namespace {

constexpr int MaxLength = 255;

QPushButton* AddButton(QDialog* dialog, const char* caption, const char* name, int modalResult)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), dialog);
    button->setObjectName(QLatin1String(name));
    // The result is captured by value, as the lambda outlives this call.
    QObject::connect(button, &QPushButton::clicked, dialog,
                     [dialog, modalResult] { dialog->done(modalResult); });
    return button;
}

} // namespace

TacInputForm::TacInputForm(const QString& caption, const QString& prompt, const QString& value, EditKind kind)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(caption);
    const TacDialogUnits units(font());
    const int editWidth = units.X(164);

    m_prompt = new QLabel(prompt, this);
    m_prompt->setObjectName(QStringLiteral("Prompt"));
    m_prompt->setTextFormat(Qt::PlainText);
    // A wrapping label's size hint is already wrapped; a prompt that fits stands on one line.
    const int oneLineWidth = m_prompt->sizeHint().width();
    m_prompt->setWordWrap(true);
    // A masked box gives the prompt the full edit width. A plain one shrinks it to the text: a 90
    // pixel prompt over a 280 pixel edit gets 90, a 400 pixel one gets 280 and wraps.
    const int promptWidth = kind == EditKind::Masked ? editWidth : std::min(oneLineWidth, editWidth);
    m_prompt->setGeometry(units.X(8), units.Y(8), promptWidth, m_prompt->heightForWidth(promptWidth));

    m_edit = new QLineEdit(value, this);
    m_edit->setObjectName(QStringLiteral("Edit"));
    m_edit->setMaxLength(MaxLength);
    // QRect::bottom() is the last row inside the rectangle, so + 1 gives the first free row below
    // it. The gap under the prompt follows.
    const int editTop = m_prompt->geometry().bottom() + 1 + (kind == EditKind::Masked ? 21 : 5);
    m_edit->setGeometry(units.X(8), editTop, editWidth, m_edit->sizeHint().height());
    m_edit->selectAll();

    const int buttonTop = m_edit->geometry().bottom() + 1 + 15;
    QPushButton* ok = AddButton(this, ac_Dialogs_Consts::SMsgDlgOK, "OK", mrOk);
    ok->setGeometry(units.X(38), buttonTop, units.X(50), units.Y(14));
    ok->setDefault(true);
    QPushButton* cancel = AddButton(this, ac_Dialogs_Consts::SMsgDlgCancel, "Cancel", mrCancel);
    cancel->setGeometry(units.X(92), buttonTop, units.X(50), units.Y(14));

    setFixedSize(units.X(180), buttonTop + units.Y(14) + 13);
    const QRect screen = QApplication::primaryScreen()->geometry();
    move(screen.center() - QPoint(width() / 2, height() / 2));
    m_edit->setFocus();
}

void TacInputForm::SetMask(const QString& editMask, int maskKind)
{
    if (maskKind == 0) {
        // The text is read before the mask goes in and set again afterwards, so the initial value
        // is laid out under the mask.
        const QString current = m_edit->text();
        m_edit->setInputMask(EditMaskToInputMask(editMask));
        m_edit->setText(current);
    } else {
        m_edit->setValidator(new QRegularExpressionValidator(QRegularExpression(editMask), m_edit));
    }
    m_edit->setMaxLength(MaxLength);
}

void TacInputForm::reject()
{
    // Esc and the close button end up here. QDialog's own reject would return 0, which is mrNone,
    // so the result is set to match the Cancel button.
    done(mrCancel);
}

// Translates character by character; for example "!99/99/00;1;_" becomes "00/00/99;_". The second
// section has no place in a Qt mask and is dropped.
QString EditMaskToInputMask(const QString& editMask)
{
    const QStringList sections = editMask.split(u';');
    const QString mask = sections.value(0);
    // value() yields an empty string for a section that is absent, so a bare mask works too.
    const QString blank = sections.value(2);
    // Characters with a meaning in a Qt mask; as literals they need a backslash in the result.
    static const QString qtSpecial = QStringLiteral("AaNnXx90Dd#HhBb><![]{}\\");
    QString result;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        switch (c.unicode()) {
        case u'L':
            result += u'A';
            break;
        case u'l':
            result += u'a';
            break;
        case u'A':
            result += u'N';
            break;
        case u'a':
            result += u'n';
            break;
        case u'C':
            result += u'X';
            break;
        case u'c':
            result += u'x';
            break;
        // The digits swap meaning: here 0 is a required digit and 9 an optional one, while Qt uses
        // 9 for required and 0 for optional.
        case u'0':
            result += u'9';
            break;
        case u'9':
            result += u'0';
            break;
        case u'#':
            result += u'#';
            break;
        case u'>':
            if (i + 1 < mask.size() && mask[i + 1] == u'<') {
                result += u'!';
                ++i;
            } else {
                result += u'>';
            }
            break;
        case u'<':
            result += u'<';
            break;
        case u'!': // leading blanks: no counterpart
            break;
        case u'_':
            result += u' ';
            break;
        case u'\\':
            // The next character is taken literally, so "\A" stays "\A", but "\/" becomes a plain
            // "/". A backslash at the very end is dropped.
            if (i + 1 < mask.size()) {
                ++i;
                if (qtSpecial.contains(mask[i]))
                    result += u'\\';
                result += mask[i];
            }
            break;
        default:
            if (qtSpecial.contains(c))
                result += u'\\';
            result += c;
        }
    }
    if (!blank.isEmpty())
        result += u';' + blank.left(1);
    return result;
}
