/*
 * Looks up message texts in a parsed XML document by walking a dotted key down the element tree. A
 * lookup that fails at any point ends in NotFound, which logs the unresolved part and yields an
 * empty text, so callers need no error handling.
 */
#include "ac_Messages.h"

#include "appframe/runtime/ac_Logger.h"

#include <QFile>

namespace {

QDomNode FindChild(const QDomNodeList& nodes, const QString& name)
{
    for (int i = 0; i < nodes.size(); ++i)
        if (nodes.at(i).nodeName().compare(name, Qt::CaseInsensitive) == 0)
            return nodes.at(i);
    return {};
}

QString NotFound(const QString& unresolved)
{
    if (TacLogger* logger = DefaultLogger())
        logger->Writeln(QStringLiteral("Nebylo nalezeno hlášení \"%1\"!").arg(unresolved), lfTimeStamp);
    return {};
}

} // namespace

bool TacMessages::Load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return LoadFromData(file.readAll());
}

bool TacMessages::LoadFromData(const QByteArray& data)
{
    QDomDocument document;
    m_active = static_cast<bool>(document.setContent(data));
    // A failed parse leaves the former document in place, but GetMessage does not reach it while
    // m_active is false.
    if (m_active)
        m_document = document;
    return m_active;
}

void TacMessages::Close()
{
    m_active = false;
    m_document.clear();
}

QString TacMessages::GetMessage(const QString& key) const
{
    if (!m_active)
        return NotFound(key);
    QDomNodeList nodes = m_document.childNodes();
    QString rest = key;
    if (!rest.contains(u'.'))
        return NotFound(rest);
    // The first part is matched against the document element itself. For "messages.Login.Title"
    // the loop consumes "messages" and "Login", and "Title" is looked up after it.
    while (rest.contains(u'.')) {
        const qsizetype dot = rest.indexOf(u'.');
        const QDomNode node = FindChild(nodes, rest.left(dot));
        if (node.isNull())
            return NotFound(rest);
        nodes = node.childNodes();
        rest = rest.mid(dot + 1);
    }
    const QDomNode node = FindChild(nodes, rest);
    if (node.isNull())
        return NotFound(rest);
    return node.toElement().text();
}
