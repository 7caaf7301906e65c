/*
 * Turns a card into vCard 2.1 text by appending one PropertyLine per property between a fixed head
 * and tail. Each line is built from left to right: group, name, types, then the value either as it
 * is or quoted-printable.
 */
#include "Writer.h"

#include "QuotedPrintable.h"

namespace kis::vcard {

namespace {

QString Escaped(const QString& component)
{
    QString text = component;
    // Backslashes are doubled before semicolons are escaped. In the other order "a;b" would become
    // "a\;b" and then "a\\;b", where the semicolon splits the value again.
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u';', QStringLiteral("\\;"));
    return text;
}

bool NeedsEncoding(const QString& value)
{
    for (const QChar c : value) {
        if (c.unicode() > 126 || c.unicode() < 32)
            return true;
    }
    return false;
}

QByteArray PropertyLine(const Property& property)
{
    QStringList components;
    for (const QString& component : property.Values)
        components << Escaped(component);
    QString value = components.join(u';');

    QByteArray line = property.Group.isEmpty() ? QByteArray() : property.Group.toUtf8() + '.';
    line += property.Name.toUpper().toUtf8();
    for (const Parameter& parameter : property.Parameters) {
        if (parameter.Name == u"TYPE")
            line += ';' + parameter.Value.toUpper().toUtf8();
    }
    // Only codes 32 to 126 get past this test, so toLatin1 loses nothing here.
    if (!NeedsEncoding(value))
        return line + ':' + value.toLatin1() + "\r\n";
    // Line breaks travel as CR LF whatever the text held.
    value.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    value.replace(u'\n', QStringLiteral("\r\n"));
    line += ";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:";
    return line + EncodeQuotedPrintable(value.toUtf8(), line.size()) + "\r\n";
}

} // namespace

QByteArray WriteCard(const Card& card)
{
    QByteArray text = "BEGIN:VCARD\r\nVERSION:2.1\r\n";
    for (const Property& property : card.Properties)
        text += PropertyLine(property);
    return text + "END:VCARD\r\n";
}

} // namespace kis::vcard
