/*
 * Drives TacDocuments and the TacDocument items it lists against a test database, and checks the
 * function that turns document names into plain file names. The fixture opens a connection and
 * hands its transaction to the component; a test must then call SetReference to choose a record
 * before it can add or look up documents. A second view of the data comes from another connection
 * or from sysdba, whose changes must be committed before the other side can see them. Errors
 * appear in two ways: misuse raises EDocumentsError, while a refused rename or delete returns
 * false and leaves its text in shown.texts.
 */
#include "ModalDriver.h"
#include "RegionFixture.h"

#include "appframe/models/ac_DocumentFile.h"
#include "appframe/models/ac_Documents.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using kis::Variant;
using kis::test::DbSession;

namespace {

// The engine's 64-bit hash (HASH()) of the bytes, as the database writes it.
QString EngineHash(const QByteArray& bytes)
{
    // Each byte shifts the sum by four bits, so neighbouring bytes overlap: "a" gives 0x61, and
    // "ab" gives 0x610 + 0x62 = 0x672.
    quint64 hash = 0;
    for (const char c : bytes) {
        hash = (hash << 4) + static_cast<unsigned char>(c);
        const quint64 top = hash & 0xF000000000000000ULL;
        // The engine shifts a signed value: the top bit spreads.
        if (top)
            hash ^= static_cast<quint64>(static_cast<qint64>(top) >> 56);
        // Clears just the bits that were set in top, which is not always the whole nibble. A top
        // nibble of 1 ends as 0, but for 8 the signed shift has spread ones over the nibble, the
        // XOR made it 7, and 7 stays.
        hash &= ~top;
    }
    // Sixteen upper-case digits with leading zeros, so 0x672 becomes "0000000000000672"; the tests
    // compare this text with Hash() as it stands.
    return QStringLiteral("%1").arg(hash, 16, 16, QChar(u'0')).toUpper();
}

QByteArray RandomBytes(qsizetype size)
{
    // The array starts uninitialised and is filled in whole 32-bit words, so size must be a
    // multiple of 4; otherwise the last one to three bytes would stay undefined.
    QByteArray bytes(size, Qt::Uninitialized);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QRandomGenerator generator(19);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

QByteArray FileContent(const QString& fileName)
{
    // A file that cannot be opened yields a marker instead of an empty array, so it cannot pass
    // for an empty file in a comparison.
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The message of the exception the call raises; empty when it raises none.
template <class Call> QString RaisedBy(Call&& call)
{
    // Catches just the component's own error type; another exception passes through and fails the
    // test instead of looking like "no error".
    try {
        call();
    } catch (const EDocumentsError& error) {
        return error.Message();
    }
    return {};
}

// Takes the URLs the desktop would open.
class OpenedUrls : public QObject
{
    Q_OBJECT
public:
    QStringList files;

public slots:
    // Has to remain a slot taking a QUrl, because QDesktopServices finds it by the name given to
    // setUrlHandler.
    void Open(const QUrl& url) { files << url.toLocalFile(); }
};

class DocumentsTest : public RegionFixture
{
protected:
    void SetUp() override
    {
        RegionFixture::SetUp();
        // The connection is made after the base's SetUp and before SetTransaction, which needs the
        // address of its transaction.
        connection.emplace(db, QStringLiteral("NOVAK"));
        documents.setObjectName(QStringLiteral("Documents"));
        documents.SetTransaction(&connection->transaction);
    }

    // Declared before documents so that it is destroyed after it: the component is given a pointer
    // to this connection's transaction.
    std::optional<TestConnection> connection;
    TacDocuments documents;
};

} // namespace

// A large document goes in and comes out whole, with the database's digest; another attachment
// sees it. The content of a document just added is the one kept in memory, not read back.
TEST_F(DocumentsTest, LargeDocumentIsStoredAndReadBackWhole)
{
    documents.SetReference(QStringLiteral("GLO_KRAJE"), region);
    ASSERT_TRUE(documents.Active());
    EXPECT_EQ(documents.Count(), 0);

    // 20 MiB is 20971520 bytes, a multiple of 4 as RandomBytes needs.
    const QByteArray content = RandomBytes(20 * 1024 * 1024);
    TacDocument* added = documents.Add(QStringLiteral("sken.png"), QStringLiteral("/home/novak"), content);
    ASSERT_NE(added, nullptr);
    // Add has ended its own transaction, which is what lets the second connection below see the
    // document.
    EXPECT_FALSE(connection->transaction.InTransaction());
    EXPECT_EQ(added->Hash(), EngineHash(content));
    EXPECT_EQ(added->Size(), content.size());
    EXPECT_TRUE(added->CreateTime().isValid());

    TestConnection other(db, QStringLiteral("NOVAK"));
    TacDocuments elsewhere;
    elsewhere.SetTransaction(&other.transaction);
    // The table name is given in lower case here and must still lead to the same record.
    elsewhere.SetReference(QStringLiteral("glo_kraje"), region);
    ASSERT_EQ(elsewhere.Count(), 1);
    TacDocument* read = elsewhere.Documents(0);
    EXPECT_EQ(read->Name(), QStringLiteral("sken.png"));
    EXPECT_EQ(read->Location(), QStringLiteral("/home/novak"));
    EXPECT_EQ(read->Hash(), added->Hash());
    EXPECT_EQ(read->Size(), content.size());
    EXPECT_EQ(read->ID(), added->ID());
    EXPECT_EQ(read->IDReference(), added->IDReference());
    // Rules out that the two identities matched above merely because both were zero.
    EXPECT_GT(added->IDReference(), 0);
    EXPECT_EQ(read->CreateTime(), added->CreateTime());
    const QByteArray* value = read->Value();
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(*value == content);
    QTemporaryDir folder;
    const QString saved = folder.filePath(QStringLiteral("kopie.png"));
    EXPECT_TRUE(read->SaveToFile(saved));
    EXPECT_TRUE(FileContent(saved) == content);

    // Whatever the database holds now, the document added here answers from memory.
    sysdba.Execute(QStringLiteral("UPDATE SYS$DOCUMENTS SET \"VALUE\" = 'jiný' WHERE ID = :ID"),
                   {{"ID", added->ID()}});
    // Without this commit another transaction would still get the old content, and the checks
    // below could not tell memory from a fresh read.
    sysdba.Commit();
    EXPECT_TRUE(*added->Value() == content);
    EXPECT_TRUE(added->SaveToFile(saved));
    EXPECT_TRUE(FileContent(saved) == content);
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
}

// Documents of one record are told apart by name in any letter case: a rename to another
// document's name is refused and leaves the old name; adding under a listed name replaces that
// document instead of listing it twice.
TEST_F(DocumentsTest, RenameToANameOfAnotherDocumentIsRefused)
{
    documents.SetReference(QStringLiteral("GLO_KRAJE"), region);
    documents.Add(QStringLiteral("Smlouva.pdf"), {}, "1");
    TacDocument* second = documents.Add(QStringLiteral("příloha.pdf"), {}, "22");
    ASSERT_EQ(documents.Count(), 2);

    // Differs from "Smlouva.pdf" in letter case alone, so a comparison that minds the case would
    // let it through.
    EXPECT_FALSE(second->SetName(QStringLiteral("SMLOUVA.PDF")));
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_TRUE(shown.texts[0].contains(QStringLiteral("již u záznamu existuje")))
        << shown.texts[0].toStdString();
    EXPECT_EQ(second->Name(), QStringLiteral("příloha.pdf"));
    // The refusal must not leave a transaction open behind it.
    EXPECT_FALSE(connection->transaction.InTransaction());

    EXPECT_TRUE(second->SetName(QStringLiteral("Příloha 1.pdf")));
    // The name clashes with the first document, so that one takes the new spelling and the three
    // bytes "333"; it keeps index 0 and the count stays at 2.
    TacDocument* replaced = documents.Add(QStringLiteral("smlouva.PDF"), {}, "333");
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(documents.Count(), 2);
    EXPECT_EQ(documents.IndexOf(QStringLiteral("SMLOUVA.pdf")), 0);
    EXPECT_EQ(replaced->Size(), 3);

    // Activating again must give the same two documents in the same order, with the new name and
    // size, so the replacement is checked beyond the object that Add returned.
    documents.SetActive(true);
    ASSERT_EQ(documents.Count(), 2);
    EXPECT_EQ(documents.Documents(0)->Name(), QStringLiteral("smlouva.PDF"));
    EXPECT_EQ(documents.Documents(0)->Size(), 3);
    EXPECT_EQ(documents.Documents(1)->Name(), QStringLiteral("Příloha 1.pdf"));
    // Still the one message from the refused rename: replacing a document by Add is silent.
    EXPECT_EQ(shown.texts.size(), 1);
}

TEST_F(DocumentsTest, WrongUseRaisesTheComponentsError)
{
    const QString notActive = QStringLiteral("Documents component is not active!");
    // Count answers 0 on an inactive component, while the calls below raise an error.
    EXPECT_EQ(documents.Count(), 0);
    EXPECT_EQ(RaisedBy([&] { documents.Documents(0); }), notActive);
    EXPECT_EQ(RaisedBy([&] { documents.IndexOf(QStringLiteral("a")); }), notActive);
    EXPECT_EQ(RaisedBy([&] { documents.Add(QStringLiteral("a"), {}, "a"); }), notActive);
    EXPECT_EQ(RaisedBy([&] { documents.DeleteAll(); }), notActive);
    // A record that has no reference identity cannot carry documents.
    EXPECT_EQ(RaisedBy([&] { documents.SetReference(QStringLiteral("GLO_KRAJE"), region + 1000); }),
              QStringLiteral("Dokumenty nelze přiřadit: záznam nemá referenční identitu!"));

    documents.SetReference(QStringLiteral("GLO_KRAJE"), region);
    // With one document listed, 0 is the sole valid index; the cases below try the values on
    // either side of it.
    documents.Add(QStringLiteral("a.txt"), {}, "a");
    struct Case
    {
        std::function<void()> call;
        const char* message;
    };
    // Deleting by an unknown name reports index -1, the result of a lookup that found nothing, so
    // it fails with the same message as a bad index.
    const Case cases[] = {
        {[&] { documents.Documents(-1); }, "Index -1 out of range!"},
        {[&] { documents.Documents(1); }, "Index 1 out of range!"},
        {[&] { documents.Delete(1); }, "Index 1 out of range!"},
        {[&] { documents.Delete(QStringLiteral("b.txt")); }, "Index -1 out of range!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RaisedBy(c.call), QString::fromUtf8(c.message));
    // The failed calls above left the document in the list, and the lookup ignores letter case.
    EXPECT_EQ(documents.IndexOf(QStringLiteral("A.TXT")), 0);

    // Without a transaction the list is no longer counted.
    documents.SetTransaction(nullptr);
    EXPECT_FALSE(documents.Active());
    EXPECT_EQ(documents.Count(), 0);
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
}

// The same record is not read again; another table with the same ID is another record.
TEST_F(DocumentsTest, PointingAtTheSameRecordReadsOnce)
{
    // Replaces the fixture's region with an ID that is then inserted into both tables, so the two
    // records differ by table name alone.
    region = 900001;
    sysdba.Execute(QStringLiteral("INSERT INTO GLO_KRAJE (ID, NAZEV) VALUES (:ID, 'Zlínský')"),
                   {{"ID", region}});
    sysdba.Execute(QStringLiteral("INSERT INTO GLO_TITULY (ID, TITUL) VALUES (:ID, 'Bc. et Bc.')"),
                   {{"ID", region}});
    sysdba.Commit();
    documents.SetReference(QStringLiteral("GLO_KRAJE"), region);
    const int regionReference = documents.IDReference();
    TacDocuments elsewhere;
    TestConnection other(db, QStringLiteral("NOVAK"));
    elsewhere.SetTransaction(&other.transaction);
    // Given just the reference identity, the component has to work out the table and the record by
    // itself, as the next two checks show.
    elsewhere.SetReference(regionReference);
    EXPECT_EQ(elsewhere.TableName(), QStringLiteral("GLO_KRAJE"));
    EXPECT_EQ(elsewhere.IDRecord(), region);
    // Added through the other component, so documents has no notice of it and its own list is now
    // out of date.
    elsewhere.Add(QStringLiteral("a.txt"), {}, "a");

    // The count below stays 0 although the database holds a document by now: that is the proof
    // that the list was not read again.
    documents.SetReference(QStringLiteral("GLO_KRAJE"), region);
    EXPECT_EQ(documents.Count(), 0);
    documents.SetReference(QStringLiteral("GLO_TITULY"), region);
    EXPECT_NE(documents.IDReference(), regionReference);
    EXPECT_EQ(documents.Count(), 0);
    // The component pointed at another record in between, so coming back reads the list anew and
    // finds the document that elsewhere added.
    documents.SetReference(regionReference);
    EXPECT_EQ(documents.Count(), 1);
    EXPECT_EQ(documents.TableName(), QStringLiteral("GLO_KRAJE"));
}

// A delete the database refuses (here: another user has the document locked) is shown and the
// document stays listed; deleting all leaves an active, empty list.
TEST_F(DocumentsTest, FailedDeleteLeavesTheDocumentListed)
{
    documents.SetReference(QStringLiteral("GLO_KRAJE"), region);
    documents.Add(QStringLiteral("a.txt"), {}, "a");
    documents.Add(QStringLiteral("b.txt"), {}, "b");
    // Deliberately left uncommitted: the pending update keeps the row locked until the commit
    // further down.
    sysdba.Execute(QStringLiteral("UPDATE SYS$DOCUMENTS SET LOCATION = 'zamčeno' WHERE NAME = 'a.txt'"));

    EXPECT_FALSE(documents.Delete(QStringLiteral("A.txt")));
    EXPECT_EQ(documents.Count(), 2);
    EXPECT_EQ(shown.texts.size(), 1);
    EXPECT_FALSE(connection->transaction.InTransaction());

    // Ends the pending update and with it the lock, so the same delete can now succeed.
    sysdba.Commit();
    EXPECT_TRUE(documents.Delete(0));
    ASSERT_EQ(documents.Count(), 1);
    EXPECT_EQ(documents.Documents(0)->Name(), QStringLiteral("b.txt"));
    documents.DeleteAll();
    EXPECT_TRUE(documents.Active());
    EXPECT_EQ(documents.Count(), 0);
    // Activating again must still give an empty list, so the documents are gone and not just
    // dropped from the component.
    documents.SetActive(true);
    EXPECT_EQ(documents.Count(), 0);
}

// Opening writes the document into the program's private folder under a plain file name and
// hands it to the desktop; a type that could run as a program is opened only when confirmed.
TEST_F(DocumentsTest, OpeningWritesAPrivateCopyAndAsksBeforeAProgram)
{
    OpenedUrls opened;
    // The handler holds for the whole process: until it is unset below, file URLs go to opened
    // instead of to the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "Open");
    documents.SetReference(QStringLiteral("GLO_KRAJE"), region);
    TacDocument* letter = documents.Add(QStringLiteral("../../dopis: \"návrh\".odt"), {}, "text");
    TacDocument* program = documents.Add(QStringLiteral("faktura.pdf.exe"), {}, "MZ...");
    // The name has no extension, so nothing but the "#!" at the start of the content marks it as a
    // program.
    TacDocument* script = documents.Add(QStringLiteral("poznámky"), {}, "#!/bin/sh\nrm -rf ~\n");

    ASSERT_TRUE(letter->Open());
    ASSERT_EQ(opened.files.size(), 1);
    const QString file = opened.files[0];
    // The directory part is cut off, the colon and both quotes become underscores, and the space
    // and the accented letters stay.
    EXPECT_EQ(QFileInfo(file).fileName(), QStringLiteral("dopis_ _návrh_.odt"));
    EXPECT_TRUE(file.startsWith(acDocumentsTempFolder() + u'/'));
    EXPECT_EQ(FileContent(file), QByteArray("text"));
    // Neither the group nor other users may read the folder that holds the copies.
    EXPECT_EQ(QFileInfo(acDocumentsTempFolder()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    EXPECT_FALSE(QFileInfo(file).isExecutable());

    // The script comes twice, refused and then confirmed, to show that the answer decides and that
    // a refusal is not remembered.
    const struct
    {
        TacDocument* document;
        const char* button;
        bool opens;
    } cases[] = {{program, "No", false}, {script, "No", false}, {script, "Yes", true}};
    for (const auto& c : cases) {
        opened.files.clear();
        // Has to be arranged before Open is called, because the question box is modal and Open
        // does not return until a button is pressed.
        kis::test::WhenModal(
            [&](QWidget* box) { box->findChild<QPushButton*>(QString::fromLatin1(c.button))->click(); });
        EXPECT_EQ(c.document->Open(), c.opens) << c.button;
        EXPECT_EQ(opened.files.size(), c.opens ? 1 : 0);
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
}

// Each input goes through acSafeDocumentFileName. A slash separates directories, but a backslash
// is just a character to replace: "..\..\win.ini" becomes ".._.._win.ini" and then loses its
// leading dots. A name with nothing left, such as "..." or "dir/", becomes "dokument".
TEST(DocumentFileTest, NamesAreMadePlainFileNames)
{
    const struct
    {
        const char* name;
        const char* safe;
    } cases[] = {
        {"smlouva.pdf", "smlouva.pdf"},
        {"../../etc/passwd", "passwd"},
        {"..\\..\\win.ini", "_.._win.ini"},
        {".bashrc", "bashrc"},
        {"a\tb*?.txt", "a_b__.txt"},
        {"", "dokument"},
        {"...", "dokument"},
        {"dir/", "dokument"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(acSafeDocumentFileName(QString::fromUtf8(c.name)), QString::fromUtf8(c.safe)) << c.name;
    // The 304 characters are cut to 200 from the stem, not from the end: 196 times "x" and then
    // ".pdf", so the type of the file survives.
    EXPECT_EQ(acSafeDocumentFileName(QString(300, u'x') + QStringLiteral(".pdf")).size(), 200);
    EXPECT_TRUE(
        acSafeDocumentFileName(QString(300, u'x') + QStringLiteral(".pdf")).endsWith(QStringLiteral(".pdf")));
}

#include "DocumentsTest.moc"
