#pragma once

#include "TypedEdit.h"

#include <QDate>
#include <QLineEdit>
#include <QPointer>

#include <optional>

class QCalendarWidget;
class QFrame;

namespace kis::ui {

// A date as Czech users type it: "1.1.2026", "01.01.2026", "1. 1. 2026", "1.1.26", "1.1." (this
// year), "010126" or "01012026". An empty field is no date. The text is read as it is typed, and
// on leaving the field (or Enter) it is completed and written in the display format; a text that
// is no date returns to the last date and is refused through Refused (or, where no window listens,
// with the tool tip "Neplatné datum"). The button at the right
// (or Alt+Down, F4) opens a Czech calendar at the date, or at today for an empty field.
class DateEdit : public QLineEdit, public CommittingControl
{
    Q_OBJECT
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged USER true)
    Q_PROPERTY(QString displayFormat READ displayFormat WRITE setDisplayFormat)
    // Kept so that forms written for date-time edits still load; the button is always there.
    Q_PROPERTY(bool calendarPopup READ calendarPopup WRITE setCalendarPopup)
public:
    explicit DateEdit(QWidget* parent = nullptr);
    ~DateEdit() override;

    // An invalid date for an empty field.
    QDate date() const { return m_date; }
    void setDate(QDate date);
    void clear();
    bool isNull() const { return !m_date.isValid(); }

    const QString& displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format);
    bool calendarPopup() const { return true; }
    void setCalendarPopup(bool) {}

    // Reads what the user typed as the date; false (and the last date shown again) when it is
    // none. Runs on leaving the field; a window saving with the field still focused calls it.
    bool Commit() override;
    bool IsCalendarShown() const;
    QCalendarWidget* Calendar() const;
    void ShowCalendar();

    // A typed date read with today as the reference for a missing month or year: an invalid date
    // for an empty text, none for a text that is no date.
    static std::optional<QDate> ParseTyped(const QString& text, QDate today = QDate::currentDate());
    static QString InvalidDateText();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void dateChanged(QDate date);
    void Refused(const QString& reason);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void TextEdited(const QString& text);
    bool Take(bool tellLater);
    void ChangeDate(QDate date);
    void ShowDate();
    void CalendarChosen(QDate date);
    void BuildCalendar();

    QDate m_date;
    QString m_displayFormat = QStringLiteral("dd.MM.yyyy");
    QAction* m_button = nullptr;
    QPointer<QFrame> m_popup;
    QCalendarWidget* m_calendar = nullptr;
};

} // namespace kis::ui
