/*
 * Drives the side panel of a record list against a test database: which documents and notations it
 * shows for the focused record, when it reads them, and how documents are attached and opened. The
 * fixture creates two regions with differing attachments and points the panel at their table; the
 * tests then move it with SetRecord and look at its pages. A read started by SetRecord comes later
 * from the event loop, so tests either wait for it or call RefreshDocuments to have it at once.
 * The messages collected by the environment must stay empty wherever no box is expected.
 */
#include "../RepositoryTestSupport.h"

#include "repository/lists/rps_InfoPanel.h"

#include "appframe/db/ac_RecordsModel.h"
#include "appframe/models/ac_DocumentFile.h"
#include "appframe/models/ac_Documents.h"
#include "appframe/models/ac_Notations.h"
#include "appframe/runtime/ac_VarList.h"
#include "repository/forms/rps_ScanImage.h"

#include "ui/SidePages.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

using kis::Variant;
using kis::test::DbSession;
using kis::test::WaitFor;

namespace {

// Takes the files the desktop would open.
class OpenedFiles : public QObject
{
    Q_OBJECT
public:
    QStringList files;

public slots:
    void Open(const QUrl& url) { files << url.toLocalFile(); }
};

// Two regions of a company database, each with its own documents and notation, and the panel
// of the regions' list following them as the user NOVAK.
class InfoPanelTest : public ::testing::Test
{
protected:
    InfoPanelTest()
    {
        // The role is granted before the connection of this user is opened on the next line.
        kis::test::GrantRoles(db, QStringLiteral("NOVAK"), {QStringLiteral("USERS")});
        connection.emplace(db, QStringLiteral("NOVAK"));
        for (const char* name : {"Vysočina", "Zlínský"})
            regions << sysdba
                           .Execute(QStringLiteral("INSERT INTO GLO_KRAJE (NAZEV) VALUES (:N) RETURNING ID"),
                                    {{"N", QString::fromUtf8(name)}})[QStringLiteral("ID")]
                           .AsInt();
        // Until this commit the new regions are invisible to the user's own transaction, through
        // which everything below is attached.
        sysdba.Commit();
        TacDocuments documents;
        documents.SetTransaction(&connection->transaction);
        TacNotations notations;
        notations.SetTransaction(&connection->transaction);
        notations.SetTableName(QStringLiteral("GLO_KRAJE"));
        notations.SetActive(true);
        // One document against two, so the number of listed items already tells which region the
        // panel shows.
        const std::pair<int, QStringList> attached[] = {
            {regions[0], {QStringLiteral("smlouva.pdf")}},
            {regions[1], {QStringLiteral("mapa.png"), QStringLiteral("zápis.txt")}}};
        for (const auto& [region, names] : attached) {
            documents.SetReference(QStringLiteral("GLO_KRAJE"), region);
            for (const QString& name : names)
                EXPECT_NE(documents.Add(name, {}, name.toUtf8()), nullptr);
            notations.SetReference(QStringLiteral("GLO_KRAJE"), region);
            notations.AddNotation(QStringLiteral("Poznámka ke kraji %1").arg(region), 0);
        }
        panel.resize(296, 420);
        panel.SetDatabase(&connection->database);
        panel.SetTableName(QStringLiteral("GLO_KRAJE"));
    }

    // Sorted, so that expectations do not depend on the order of the items in the tree.
    QStringList ListedDocuments() const
    {
        QStringList names;
        for (int i = 0; i < panel.DocumentsList()->topLevelItemCount(); ++i)
            names << panel.DocumentsList()->topLevelItem(i)->text(0);
        names.sort();
        return names;
    }

    QStringList ShownNotations() const
    {
        QStringList values;
        const TacRecordsModel* model = panel.Notations()->Notations();
        for (int row = 0; row < model->Count(); ++row)
            values << model->Value(row, QStringLiteral("VALUE")).AsString();
        return values;
    }

    kis::test::TestDatabase db{kis::fb::DatabaseKind::Base};
    DbSession sysdba{db, QStringLiteral("SYSDBA"), {}};
    kis::test::Centre env;
    std::optional<TestConnection> connection;
    QList<int> regions;
    // Declared last and so destroyed first, while the connection whose database it uses still
    // exists.
    TrpsInfoPanel panel;
};

TEST_F(InfoPanelTest, FollowsTheFocusedRecordOncePausedOnIt)
{
    panel.show();
    // Every page starts closed; a click on a caption opens its page.
    kis::ui::SidePages* pages = panel.tbPages();
    EXPECT_EQ(pages->currentIndex(), -1);
    EXPECT_FALSE(panel.DocumentsPage()->isVisible());
    QTest::mouseClick(pages->Caption(pages->indexOf(panel.DocumentsPage())), Qt::LeftButton);
    ASSERT_EQ(pages->currentWidget(), panel.DocumentsPage());
    EXPECT_TRUE(panel.DocumentsPage()->isVisible());

    // Running over both regions reads nothing; stopping on the second reads its documents.
    panel.SetRecord(regions[0]);
    panel.SetRecord(regions[1]);
    // Lets pending events run without waiting, which shows that the read is held back by a delay
    // and not merely queued.
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel.Documents()->Active());
    EXPECT_TRUE(ListedDocuments().isEmpty());
    // Two items can only come from the second region; the first one has a single document.
    ASSERT_TRUE(WaitFor([&] { return panel.DocumentsList()->topLevelItemCount() == 2; }));
    EXPECT_EQ(ListedDocuments(), (QStringList{QStringLiteral("mapa.png"), QStringLiteral("zápis.txt")}));
    EXPECT_EQ(panel.Documents()->IDRecord(), regions[1]);
    EXPECT_EQ(panel.DocumentsList()->topLevelItem(0)->text(3), QStringLiteral("8 bajtů"));
    EXPECT_TRUE(panel.actLinkFromFile()->isEnabled());
    EXPECT_TRUE(kis::test::SaveArtifact(panel, QStringLiteral("rps-info-panel-documents.png")));

    // The notations page follows the record from when it is opened, and only the open page does.
    panel.tbPages()->setCurrentWidget(panel.NotationsPage());
    ASSERT_TRUE(WaitFor([&] { return ShownNotations().size() == 1; }));
    EXPECT_EQ(ShownNotations(), QStringList{QStringLiteral("Poznámka ke kraji %1").arg(regions[1])});
    panel.SetRecord(regions[0]);
    ASSERT_TRUE(WaitFor([&] { return panel.Notations()->IDRecord() == regions[0]; }));
    EXPECT_EQ(ShownNotations(), QStringList{QStringLiteral("Poznámka ke kraji %1").arg(regions[0])});
    // The documents page is closed by now, so its reference still names the region it last read
    // although the focus has moved on.
    EXPECT_EQ(panel.Documents()->IDRecord(), regions[1]);
    EXPECT_TRUE(kis::test::SaveArtifact(panel, QStringLiteral("rps-info-panel-notations.png")));

    // The record page shows the columns the list has, at once.
    panel.SetRecordFields({QStringLiteral("ID"), QStringLiteral("VYTVORIL"),
                           QStringLiteral("DATUM_VYTVORENI"), QStringLiteral("DATUM_ZARAZENO")});
    panel.tbPages()->setCurrentWidget(panel.RecordInfoPage());
    // Builds the callback through which the panel asks for column values. The region is captured
    // by value, as the callback outlives this call. A field the record does not have gives
    // nullopt, while DATUM_ZARAZENO exists but is null.
    const auto values = [](int region) {
        return [region](const QString& field) -> std::optional<Variant> {
            if (field == QLatin1String("VYTVORIL"))
                return Variant(region % 2 ? "NOVAK" : "SVOBODA");
            if (field == QLatin1String("DATUM_VYTVORENI"))
                return Variant(QDateTime(QDate(2025, 2, 3), QTime(14, 5, 9)));
            if (field == QLatin1String("DATUM_ZARAZENO"))
                return Variant::Null();
            return std::nullopt;
        };
    };
    panel.SetRecord(regions[1], values(regions[1]));
    ASSERT_NE(panel.RecordInfoValue(QStringLiteral("VYTVORIL")), nullptr);
    // The author depends on whether the generated ID is odd, and the expectation repeats that
    // rule, so the test does not rely on particular IDs.
    EXPECT_EQ(panel.RecordInfoValue(QStringLiteral("VYTVORIL"))->text(),
              QLatin1String(regions[1] % 2 ? "NOVAK" : "SVOBODA"));
    EXPECT_EQ(panel.RecordInfoValue(QStringLiteral("DATUM_VYTVORENI"))->text(), QStringLiteral("3.2.2025"));
    // A timestamp is split over two labels, the time being found under the field name with .TIME
    // added; the date is written without leading zeros.
    EXPECT_EQ(panel.RecordInfoValue(QStringLiteral("DATUM_VYTVORENI.TIME"))->text(),
              QStringLiteral("14:05:09"));
    // A null column keeps its label with an empty text, whereas a field missing from
    // SetRecordFields, as on the next line, has no label at all.
    EXPECT_EQ(panel.RecordInfoValue(QStringLiteral("DATUM_ZARAZENO"))->text(), QString());
    EXPECT_EQ(panel.RecordInfoValue(QStringLiteral("DATUM_PORIZENO")), nullptr);
    EXPECT_TRUE(kis::test::SaveArtifact(panel, QStringLiteral("rps-info-panel-record.png")));

    // Without a row everything empties; without a table name nothing is ever read.
    panel.SetRecord(std::nullopt);
    EXPECT_EQ(panel.RecordInfoValue(QStringLiteral("VYTVORIL"))->text(), QString());
    EXPECT_FALSE(panel.actLinkFromFile()->isEnabled());
    // This panel has a database and a record but no table name. Even the explicit refreshes must
    // leave both sources closed, and both linking actions stay disabled.
    TrpsInfoPanel untitled;
    untitled.SetDatabase(&connection->database);
    untitled.SetRecord(regions[1]);
    untitled.RefreshDocuments();
    untitled.RefreshNotations();
    EXPECT_FALSE(untitled.Documents()->Active());
    EXPECT_FALSE(untitled.Notations()->Active());
    EXPECT_FALSE(untitled.actLinkFromFile()->isEnabled());
    EXPECT_FALSE(untitled.actLinkFromScan()->isEnabled());

    // A click on the open page's caption closes it again.
    QTest::mouseClick(pages->Caption(pages->indexOf(panel.RecordInfoPage())), Qt::LeftButton);
    EXPECT_EQ(pages->currentIndex(), -1);
    EXPECT_FALSE(panel.RecordInfoPage()->isVisible());
    EXPECT_TRUE(env.shown.texts.isEmpty()) << env.shown.texts.join(u'|').toStdString();
}

TEST_F(InfoPanelTest, ARecordWithoutReferenceIdentityListsNoDocumentsAndRefusesALink)
{
    panel.SetRecord(regions[1]);
    // Reads at once instead of after the delay, so the two documents are known to be listed before
    // the record changes.
    panel.RefreshDocuments();
    ASSERT_EQ(ListedDocuments().size(), 2);

    // The delayed read runs from the event loop (also a modal box's): it must not throw, and the
    // documents of the record before must not stay listed.
    const int unknown = regions[1] + 1000;
    panel.SetRecord(unknown);
    EXPECT_NO_THROW(panel.RefreshDocuments());
    EXPECT_FALSE(panel.Documents()->Active());
    EXPECT_TRUE(ListedDocuments().isEmpty());
    // The list is emptied silently; only the attempt to link a file below brings up a message.
    EXPECT_TRUE(env.shown.texts.isEmpty()) << env.shown.texts.join(u'|').toStdString();

    // Linking a file to it is refused with the reason.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("a");
    file.close();
    QString told;
    // Has to be prepared before LinkFile, which does not return until the box is closed. The
    // handler keeps the text and presses OK; if no box appeared, the text would stay empty and the
    // comparison below would fail.
    kis::test::WhenModal([&told](QWidget* box) {
        if (const auto* message = box->findChild<QLabel*>(QStringLiteral("Message")))
            told = message->text();
        kis::test::Press(box, "OK");
    });
    // Starts as true so that the false expected below can only come from the call itself.
    bool linked = true;
    EXPECT_NO_THROW(linked = panel.LinkFile(path));
    EXPECT_FALSE(linked);
    EXPECT_EQ(told, QStringLiteral("Dokumenty nelze přiřadit: záznam nemá referenční identitu!"));
    EXPECT_TRUE(ListedDocuments().isEmpty());
}

TEST_F(InfoPanelTest, LinkedDocumentsOpenFromAPrivateFolderUnderASafeName)
{
    OpenedFiles opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "Open");
    panel.SetRecord(regions[0]);
    panel.RefreshDocuments();
    ASSERT_EQ(ListedDocuments(), QStringList{QStringLiteral("smlouva.pdf")});

    // A file from disk and a scanned picture are attached to the focused record.
    QTemporaryDir folder;
    // The semicolon, the quotes, the space and the accented letters must all survive in the stored
    // name, even though the file written on opening may be called something else.
    const QString path = folder.filePath(QStringLiteral("nabídka; \"léto\".txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("cena 100 Kč");
    file.close();
    EXPECT_TRUE(panel.LinkFile(path));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    // The buffer is not opened beforehand; the image writer opens it for writing. The bytes land
    // in png, which is compared with the opened copy at the end.
    image.save(&buffer, "PNG");
    TVarList scanned;
    scanned.PutValue(QLatin1String(csResultParam), true);
    // A name that tries to climb out of its folder. It is given without an extension, and the list
    // below shows it as ../faktura.png.
    scanned.PutValue(QLatin1String(csPictureName), QStringLiteral("../faktura"));
    scanned.PutValue(QLatin1String(csScanPicture), png);
    panel.CloseModalScanImage(scanned);
    // A cancelled scan attaches nothing.
    scanned.PutValue(QLatin1String(csResultParam), false);
    panel.CloseModalScanImage(scanned);
    EXPECT_EQ(ListedDocuments(),
              (QStringList{QStringLiteral("../faktura.png"), QStringLiteral("nabídka; \"léto\".txt"),
                           QStringLiteral("smlouva.pdf")}));
    // Reads the record's documents through a separate object, so the count and the location come
    // from what was stored and not from the panel's own list.
    TacDocuments stored;
    stored.SetTransaction(&connection->transaction);
    stored.SetReference(QStringLiteral("GLO_KRAJE"), regions[0]);
    ASSERT_EQ(stored.Count(), 3);
    const int linked = stored.IndexOf(QStringLiteral("nabídka; \"léto\".txt"));
    ASSERT_GE(linked, 0);
    EXPECT_EQ(stored.Documents(linked)->Location(), QFileInfo(path).absoluteFilePath());

    // Opening writes the content into the program's own folder under a plain file name.
    const QString root = acDocumentsTempFolder();
    // The picture comes last on purpose: after the loop the remaining opened path is its copy,
    // whose content is then compared.
    for (const QString& name : {QStringLiteral("nabídka; \"léto\".txt"), QStringLiteral("../faktura.png")}) {
        const QList<QTreeWidgetItem*> items = panel.DocumentsList()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        panel.DocumentsList()->setCurrentItem(items.front());
        ASSERT_TRUE(panel.actShowDocument()->isEnabled());
        // Emptied for each document, so that exactly one file per opening can be required.
        opened.files.clear();
        panel.actShowDocument()->trigger();
        ASSERT_EQ(opened.files.size(), 1) << name.toStdString();
        const QFileInfo written(opened.files.front());
        // The slash is part of the prefix, so a neighbouring folder whose name merely begins with
        // the same text does not pass.
        EXPECT_TRUE(written.absoluteFilePath().startsWith(root + u'/'))
            << written.absoluteFilePath().toStdString();
        EXPECT_EQ(written.fileName(), acSafeDocumentFileName(name));
        EXPECT_FALSE(written.fileName().contains(u'/'));
        // Neither the group nor other accounts may read the written copy.
        EXPECT_EQ(written.permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    }
    QFile copy(opened.files.front());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), png);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_TRUE(env.shown.texts.isEmpty()) << env.shown.texts.join(u'|').toStdString();
}

} // namespace

#include "InfoPanelTest.moc"
