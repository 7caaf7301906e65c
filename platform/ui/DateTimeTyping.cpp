#include "DateTimeTyping.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QPointer>

#include <utility>

namespace kis::ui {

namespace {

const char* const NullableProperty = "kisNullable";
// The blank of a nullable edit the user types into, shown again when he leaves it.
const char* const BlankProperty = "kisBlank";

bool Typing(const QDateTimeEdit& edit)
{
    return edit.property(BlankProperty).isValid();
}

bool Nullable(const QDateTimeEdit& edit)
{
    return edit.property(NullableProperty).toBool() || !edit.specialValueText().isEmpty();
}

// The typed character of a key that writes one; none for the others.
QChar TypedCharacter(const QKeyEvent& key)
{
    const QString typed = key.text();
    if (typed.size() != 1 || !typed.front().isPrint() ||
        key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    return typed.front();
}

// The edit the keys are in, from its entering to its leaving.
class DateTimeTyping : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (auto* edit = qobject_cast<QDateTimeEdit*>(watched)) {
                m_edit = edit;
                m_entered = true;
                m_filledFrom = -1;
            }
            break;
        case QEvent::FocusOut:
            if (auto* edit = qobject_cast<QDateTimeEdit*>(watched); edit && edit == m_edit) {
                m_edit = nullptr;
                if (Typing(*edit)) {
                    const QString blank = edit->property(BlankProperty).toString();
                    edit->setProperty(BlankProperty, QVariant());
                    edit->setSpecialValueText(blank);
                }
            }
            break;
        case QEvent::MouseButtonPress:
            // A click puts the cursor somewhere in the text: what is typed next fills it from its start.
            if (m_edit && (watched == m_edit || m_edit->isAncestorOf(qobject_cast<QWidget*>(watched)))) {
                m_entered = true;
                m_filledFrom = -1;
            }
            break;
        case QEvent::KeyPress:
            if (auto* edit = qobject_cast<QDateTimeEdit*>(watched); edit && !edit->isReadOnly()) {
                // Keys reach an edit whose entering went unseen (its window was not active yet).
                if (edit != m_edit) {
                    m_edit = edit;
                    m_entered = true;
                    m_filledFrom = -1;
                }
                return KeyPressed(*edit, *static_cast<QKeyEvent*>(event));
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // True when the key is taken here.
    bool KeyPressed(QDateTimeEdit& edit, const QKeyEvent& key)
    {
        if (key.key() == Qt::Key_Delete && key.modifiers() == Qt::NoModifier && Nullable(edit)) {
            edit.setDateTime(edit.minimumDateTime());
            m_entered = false;
            return true;
        }
        const QChar typed = TypedCharacter(key);
        if (typed.isNull()) {
            // Moving by the keys puts the cursor where the user wants it.
            m_entered = false;
            m_filledFrom = -1;
            return false;
        }
        if (std::exchange(m_entered, false)) {
            if (Nullable(edit) && ShowsNull(edit))
                StartFromBlank(edit);
            edit.setCurrentSectionIndex(0);
            edit.setSelectedSection(edit.sectionAt(0));
        } else if (!typed.isDigit() && m_filledFrom >= 0 && edit.currentSectionIndex() != m_filledFrom) {
            // The part before filled itself and the edit went on to the next one already.
            m_filledFrom = -1;
            return true;
        }
        m_filledFrom = typed.isDigit() ? edit.currentSectionIndex() : -1;
        return false;
    }

    // The blank (the minimum) would swallow the keys: the edit shows a value to type over. The
    // minimum itself (a time of 00:00) stays no value.
    static void StartFromBlank(QDateTimeEdit& edit)
    {
        edit.setProperty(BlankProperty, edit.specialValueText());
        edit.setSpecialValueText(QString());
        const bool date = edit.displayedSections() & QDateTimeEdit::DateSections_Mask;
        edit.setDateTime(QDateTime(date ? QDate::currentDate() : edit.minimumDate(), edit.minimumTime()));
    }

    QPointer<QDateTimeEdit> m_edit;
    // Entered or clicked into, and nothing typed or moved to by the keys since.
    bool m_entered = false;
    // The part the last digit was typed into; -1 after any other key.
    int m_filledFrom = -1;
};

// Every date and time edit of the program, from the application object's start.
void InstallDateTimeTyping()
{
    QCoreApplication* application = QCoreApplication::instance();
    application->installEventFilter(new DateTimeTyping(application));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallDateTimeTyping)

void MakeNullable(QDateTimeEdit& edit)
{
    edit.setProperty(NullableProperty, true);
    if (edit.specialValueText().isEmpty())
        edit.setSpecialValueText(QStringLiteral(" "));
}

bool ShowsNull(const QDateTimeEdit& edit)
{
    return (!edit.specialValueText().isEmpty() || Typing(edit)) && edit.dateTime() == edit.minimumDateTime();
}

} // namespace kis::ui
