#pragma once

#include <QDomDocument>
#include <QString>

#include <optional>

// The message texts of "messages.xml": a key is a dotted path of element names below the
// document element "messages", compared without regard to case; the first namesake wins.
class TacMessages
{
public:
    // Loads the file; false when it cannot be read or parsed (the messages stay inactive).
    bool Load(const QString& fileName);
    bool LoadFromData(const QByteArray& data);
    bool Active() const { return m_active; }
    // Every later lookup yields an empty text.
    void Close();

    // The text of the key, or the empty text; a key that cannot be resolved is logged with its
    // unresolved part.
    QString GetMessage(const QString& key) const;

private:
    QDomDocument m_document;
    bool m_active = false;
};
