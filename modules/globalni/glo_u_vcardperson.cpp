/*
 * Translates between the columns of a person and the properties of a vCard. For export,
 * GloPersonCard gathers the fields into a card and GloPersonCardText turns it into Windows-1250
 * text. For import, GloPersonImportParameters takes a parsed card apart into the named,
 * length-limited inputs of the insert procedure, and GloPersonImportQuota tells the reader which
 * properties are worth keeping for that. The position of a value within N, ADR and ORG carries its
 * meaning, so both directions must agree on the indexes.
 */
#include "glo_u_vcardperson.h"

#include "glo_u_phonenumber.h"

#include "core/Cp1250.h"

#include <QRegularExpression>

#include <algorithm>

using kis::vcard::Card;
using kis::vcard::Property;

namespace {

bool AnyValue(const QStringList& values)
{
    return std::any_of(values.cbegin(), values.cend(), [](const QString& value) { return !value.isEmpty(); });
}

// A property is left out only when all its parts are empty. With one part set, the empty ones are
// written too, because they hold the positions of the others.
void AddWhenSet(Card& card, const QString& name, const QStringList& values, const QStringList& types = {})
{
    if (AnyValue(values))
        card.Add(name, values, types);
}

// A card without the property is passed on as null and gives an empty string, so callers need no
// test of their own.
QString Component(const Property* property, int index)
{
    return property ? property->Component(index).trimmed() : QString();
}

// The whole text of the n-th property of a name.
QString Nth(const Card& card, QStringView name, int index)
{
    const QList<const Property*> properties = card.All(name);
    return index < properties.size() ? properties[index]->Text().trimmed() : QString();
}

// The n-th phone without what version 4.0 puts after the number (";ext=").
QString Phone(const Card& card, int index)
{
    const QList<const Property*> phones = card.All(u"TEL");
    // The number is normalised with the default pattern, so "123 456 789" is stored as
    // "+420123456789". The result has at most 15 characters, and the later cut to 25 never
    // shortens it.
    return index < phones.size() ? FormatTelephoneNumber(phones[index]->Component(0)) : QString();
}

} // namespace

Card GloPersonCard(const TGloPersonField& field)
{
    Card card;
    AddWhenSet(card, QStringLiteral("FN"), {field(QStringLiteral("PLNE_JMENO"))});
    AddWhenSet(card, QStringLiteral("N"),
               {field(QStringLiteral("PRIJMENI")), field(QStringLiteral("JMENO")),
                field(QStringLiteral("DRUHE_JMENO")), field(QStringLiteral("TITUL_STR")),
                field(QStringLiteral("TITUL_ZA_STR"))});
    // The seven places are those of the vCard standard: post office box, extended address, street,
    // town, region, post code, country. The unused ones stay empty so that the street remains at
    // index 2.
    AddWhenSet(card, QStringLiteral("ADR"),
               {QString(), QString(), field(QStringLiteral("ULICE")), field(QStringLiteral("OBEC")),
                field(QStringLiteral("KRAJ")), field(QStringLiteral("PSC")), QString()});
    AddWhenSet(card, QStringLiteral("TEL"), {field(QStringLiteral("TELEFON1"))}, {QStringLiteral("PREF")});
    AddWhenSet(card, QStringLiteral("TEL"), {field(QStringLiteral("TELEFON2"))}, {QStringLiteral("WORK")});
    AddWhenSet(card, QStringLiteral("TEL"), {field(QStringLiteral("TELEFON3"))}, {QStringLiteral("HOME")});
    AddWhenSet(card, QStringLiteral("EMAIL"), {field(QStringLiteral("E_MAIL1"))},
               {QStringLiteral("INTERNET")});
    AddWhenSet(card, QStringLiteral("EMAIL"), {field(QStringLiteral("E_MAIL2"))},
               {QStringLiteral("INTERNET")});
    AddWhenSet(card, QStringLiteral("ORG"), {field(QStringLiteral("ODDELENI")), QString()});
    AddWhenSet(card, QStringLiteral("TITLE"), {field(QStringLiteral("PROFESE"))});
    AddWhenSet(card, QStringLiteral("ROLE"), {field(QStringLiteral("FUNKCE"))});
    AddWhenSet(card, QStringLiteral("NOTE"), {field(QStringLiteral("POZNAMKA"))});
    AddWhenSet(card, QStringLiteral("URL"), {field(QStringLiteral("WEB"))});
    return card;
}

QByteArray GloPersonCardText(const Card& card)
{
    QString text = QStringLiteral("BEGIN:VCARD\r\nVERSION:1.2\r\n");
    for (const Property& property : card.Properties) {
        QString line = property.Name;
        // An e-mail line carries one empty type.
        if (property.Name == u"EMAIL")
            line += u';';
        else
            for (const QString& type : property.Types())
                line += u';' + type;
        // A ";" or a backslash inside a value is escaped, so that no part of it becomes the next part.
        QStringList values;
        // The backslash must be doubled first; in the other order the one put before a ";" would
        // be doubled as well. The value "a;b\c" becomes "a\;b\\c", and the ";" that join adds
        // afterwards stay unescaped as separators.
        for (QString value : property.Values)
            values << value.replace(u'\\', QStringLiteral("\\\\")).replace(u';', QStringLiteral("\\;"));
        // "\r\n" is the first alternative, so a Windows line end counts as one break and not two.
        // Splitting yields at least one element even for empty text, which takeFirst relies on.
        QStringList lines = values.join(u';').split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        line += u':' + lines.takeFirst();
        // Further lines of a note follow, each indented by two blanks.
        for (const QString& more : std::as_const(lines))
            line += QStringLiteral("\r\n  ") + more;
        text += line + QStringLiteral("\r\n");
    }
    text += QStringLiteral("END:VCARD\r\n");
    return kis::ToCp1250(text);
}

std::vector<std::pair<QString, kis::Variant>> GloPersonImportParameters(const Card& card, bool own)
{
    const Property* name = card.First(u"N");
    const Property* address = card.First(u"ADR");
    const Property* organisation = card.First(u"ORG");
    // Lengths are counted in characters, and longer text is shortened without notice instead of
    // being left for the database to refuse.
    const auto cut = [](const QString& text, int length) { return kis::Variant(text.left(length)); };
    QString postCode = Component(address, 5);
    // Blanks go before the cut to five characters: "123 45" becomes "12345", whereas cutting first
    // would leave "123 4".
    postCode.erase(std::remove_if(postCode.begin(), postCode.end(), [](QChar c) { return c.isSpace(); }),
                   postCode.end());
    // The names are those of the placeholders in the import's insert statement; a renamed or added
    // entry needs the same change there.
    return {
        {QStringLiteral("AVLASTNI"), own ? 1 : 0},
        {QStringLiteral("APRIJMENI"), cut(Component(name, 0), 25)},
        {QStringLiteral("AJMENO"), cut(Component(name, 1), 25)},
        {QStringLiteral("ADRUHE_JMENO"), cut(Component(name, 2), 25)},
        {QStringLiteral("ATITUL_PRED"), cut(Component(name, 3), 65)},
        {QStringLiteral("ATITUL_ZA"), cut(Component(name, 4), 65)},
        {QStringLiteral("APROFESE"), cut(Nth(card, u"TITLE", 0), 25)},
        {QStringLiteral("AFUNKCE"), cut(Nth(card, u"ROLE", 0), 25)},
        {QStringLiteral("AODDELENI"), cut(Component(organisation, 0), 25)},
        {QStringLiteral("AWEB"), cut(Nth(card, u"URL", 0), 65)},
        {QStringLiteral("AE_MAIL1"), cut(Nth(card, u"EMAIL", 0), 65)},
        {QStringLiteral("AE_MAIL2"), cut(Nth(card, u"EMAIL", 1), 65)},
        {QStringLiteral("AULICE"), cut(Component(address, 2), 83)},
        {QStringLiteral("AOBEC"), cut(Component(address, 3), 100)},
        {QStringLiteral("APSC"), cut(postCode, 5)},
        {QStringLiteral("AADRESA2"), cut(Component(address, 6) + u' ' + Component(address, 4), 83)},
        {QStringLiteral("ATELEFON1"), cut(Phone(card, 0), 25)},
        {QStringLiteral("ATELEFON2"), cut(Phone(card, 1), 25)},
        {QStringLiteral("ATELEFON3"), cut(Phone(card, 2), 25)},
        {QStringLiteral("APLNE_JMENO"), cut(Nth(card, u"FN", 0), 100)},
    };
}

const std::vector<kis::vcard::PropertyQuota>& GloPersonImportQuota()
{
    using namespace Qt::Literals::StringLiterals;
    // The counts follow from what GloPersonImportParameters reads: three phones, two e-mails and
    // one of each other property. If it is to read another property or a further occurrence, this
    // table has to grow too, or the value never reaches it. The table is built at the first call
    // and lives on, so the returned reference stays valid.
    static const std::vector<kis::vcard::PropertyQuota> quota{
        {"N"_L1, 1},    {"FN"_L1, 1},  {"ADR"_L1, 1}, {"ORG"_L1, 1},   {"TITLE"_L1, 1},
        {"ROLE"_L1, 1}, {"URL"_L1, 1}, {"TEL"_L1, 3}, {"EMAIL"_L1, 2},
    };
    return quota;
}
