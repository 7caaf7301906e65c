#pragma once

#include <QDialog>

class EacException;
class QFrame;
class QLabel;
class QPushButton;

// The exception dialog: a short description of an unexpected error, its full report on demand,
// and the offer to send the report to the maker.
class TacExceptionForm : public QDialog
{
    Q_OBJECT

public:
    // The exception must outlive the dialog.
    TacExceptionForm(const EacException& exception, const QString& text);

    QLabel* Heading() const { return m_heading; }
    QLabel* ErrorText() const { return m_errorText; }
    QLabel* Informations() const { return m_informations; }
    QLabel* Details() const { return m_details; }
    QPushButton* SendButton() const { return m_send; }
    QPushButton* DontSendButton() const { return m_dontSend; }

    // Sends the report; confirms success or failure in a message box. The dialog stays open.
    void Send();
    // The report in a window of its own.
    void ShowDetails();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const EacException& m_exception;
    QFrame* m_header;
    QFrame* m_bevel;
    QLabel* m_picture;
    QLabel* m_heading;
    QLabel* m_errorText;
    QLabel* m_informations;
    QLabel* m_details;
    QPushButton* m_send;
    QPushButton* m_dontSend;
};
