#pragma once

#include <QLineEdit>
#include <QRegularExpression>

// An edit whose text must match a regular expression: input that can no longer match is not
// taken while typing, and a value left incomplete fails when the edit is left (ValidationFailed).
// An empty edit passes.
class TAdmMaskedEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TAdmMaskedEdit(QWidget* parent = nullptr);

    void SetMask(const QString& pattern);
    // Empty, or a whole match.
    bool IsValid() const;

    // The masks of the system's identification numbers.
    static QString PostCodeMask() { return QStringLiteral("\\d\\d\\d\\d\\d"); }
    static QString ICOMask() { return QStringLiteral("\\d\\d\\d\\d\\d\\d\\d\\d"); }
    static QString DICMask()
    {
        return QStringLiteral("([a-zA-Z][a-zA-Z]\\d\\d\\d\\d\\d\\d\\d\\d(\\d\\d)?)|(\\d\\d\\d-"
                              "\\d\\d\\d\\d\\d\\d\\d\\d(\\d\\d)?)");
    }

signals:
    void ValidationFailed();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    QRegularExpression m_mask;
};
