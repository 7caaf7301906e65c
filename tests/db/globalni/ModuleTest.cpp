/*
 * Checks, as an ordinary user of a new database, what describes the module modules.globalni and
 * what is cached for its tables. The first test goes through the module's resource nodes once,
 * sorts them by level and type into a descriptor, tag nodes and form classes, and then matches the
 * security tags named in the class descriptions against the tag nodes. The second runs the
 * statements stored in SYS$CACHE for the GLO_ objects and compares their list and order.
 */
#include "GloSession.h"

#include <QSet>
#include <QXmlStreamReader>

using namespace kis;
using namespace kis::test;

namespace {

struct SecurityTag
{
    QString Name;
    QString Page;
};

// Takes a securitytag element at any depth and in any letter case; a missing attribute becomes an
// empty string. Malformed XML ends the loop, because atEnd() is true after an error, and then
// fails the test, though the tags read up to there are still returned.
QList<SecurityTag> SecurityTags(const QByteArray& classDescription)
{
    QList<SecurityTag> tags;
    QXmlStreamReader xml(classDescription);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() &&
            xml.name().compare(QLatin1String("securitytag"), Qt::CaseInsensitive) == 0)
            tags.append(
                {xml.attributes().value("name").toString(), xml.attributes().value("page").toString()});
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return tags;
}

} // namespace

using ModuleTest = GloTest;

// What the application centre loads of the module: its rights, its descriptor, its form classes
// with their security tags, each tag naming a tag node of the module.
TEST_F(ModuleTest, TheModuleIsDescribedInTheModulesDomain)
{
    DbSession novak(db, "NOVAK");
    const std::vector<Row> nodes = novak.Select("SELECT * FROM P_SYS$RESOURCES_READ_DOMAIN('modules', 1, 1, "
                                                "4, NULL, NULL, 0) WHERE NAME STARTING WITH "
                                                "'modules.globalni'");
    // Stops the test here when the module has no nodes, since the next lines index the first one.
    ASSERT_FALSE(nodes.empty());
    EXPECT_EQ(nodes[0]["NAME"].AsString(), "modules.globalni");
    EXPECT_EQ(nodes[0]["TYPE"].AsInt(), 1);
    // Every right of the module but approving and closing, which a new database keeps for managers.
    EXPECT_EQ(nodes[0]["RIGHTS"].AsInt64(), ~(ClosingBit | ApprovingBit));

    // Gathered in full before anything is compared, because a form class may come before the tag
    // node it names.
    QSet<QString> tagNodes;
    QMap<QString, QList<SecurityTag>> classes;
    QByteArray descriptor;
    for (const Row& node : nodes) {
        const QString name = node["NAME"].AsString().section('.', -1);
        const int level = node["LEVEL"].AsInt();
        if (level == 1 && node["TYPE"].AsInt() == 4)
            descriptor = node["VALUE"].AsBytes();
        else if (level == 2 && node["TYPE"].AsInt() == 9)
            tagNodes << name.toUpper();
        else if (level == 2 && node["TYPE"].AsInt() == 3)
            classes[name] = SecurityTags(node["VALUE"].AsBytes());
    }

    // Also fails when the loop found no descriptor, as empty bytes have no start element.
    QXmlStreamReader xml(descriptor);
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.attributes().value("caption").toString(), "Společné registry");
    EXPECT_EQ(xml.attributes().value("tableNamePrefix").toString(), "GLO_");

    for (auto it = classes.cbegin(); it != classes.cend(); ++it) {
        // A tag such as GLOBALNI.KONTAKTY is split at the dot: the first part must be the module,
        // the second one of the node names upper-cased above, so a tag written in lower case does
        // not match.
        for (const SecurityTag& tag : it.value()) {
            EXPECT_EQ(tag.Name.section('.', 0, 0), "GLOBALNI") << it.key().toStdString();
            EXPECT_TRUE(tagNodes.contains(tag.Name.section('.', 1))) << it.key().toStdString();
        }
    }
    // value() gives an empty default for a missing class or tag, so the comparison fails instead
    // of reading out of range.
    EXPECT_EQ(classes.value("TGloGridFirmy").value(0).Name, "GLOBALNI.KONTAKTY");
    const QList<SecurityTag> person = classes.value("TGloEditOsoby");
    ASSERT_EQ(person.size(), 2);
    EXPECT_EQ(person[1].Name, "GLOBALNI.PRACOVNICI");
    EXPECT_EQ(person[1].Page, "tsPracovnik");
    for (const char* form : {"TGloGridSubjekty", "TGloGridUtvary", "TGloGridStatniSvatky", "TfraUtvar",
                             "TGloPolozkyUtvaruSablona", "TGloEditPrirazeniTelefonSubjekt"})
        EXPECT_TRUE(classes.contains(form)) << form;
}

// The cache runs each statement with the user's rights.
TEST_F(ModuleTest, CacheStatementsRunForUsers)
{
    DbSession novak(db, "NOVAK");
    QStringList objects;
    QStringList ownCountries;
    for (const Row& cached : novak.Select("SELECT DATABASE_OBJECT, SQL_STATEMENT FROM SYS$CACHE "
                                          "WHERE DATABASE_OBJECT STARTING WITH 'GLO_' ORDER BY ID")) {
        // Noted before its statement runs, so that objects.last() below is the object whose rows
        // are being read.
        objects << cached["DATABASE_OBJECT"].AsString();
        for (const Row& row : novak.Select(cached["SQL_STATEMENT"].AsString()))
            if (objects.last() == "GLO_ZEME" && row["VLASTNI"].AsInt() == 1)
                ownCountries << row["ZEME"].AsString();
    }
    EXPECT_EQ(ownCountries, QStringList({"Česká republika"}));
    EXPECT_EQ(objects, QStringList({"GLO_TITULY", "GLO_ZEME", "GLO_KRAJE", "GLO_TYPY_ADRES", "GLO_TYPY_FIREM",
                                    "GLO_TYPY_TELEFONU", "GLO_OBCE", "GLO_OBCE_PSC", "GLO_TYPY_NAKLADU"}));
}
