/*
 * Moves persons between vCard files and the database. On import each file is read card by card,
 * and every card becomes one call of the insert procedure in a transaction shared by all files, so
 * a stop or an error in the last file also undoes the first. On export the caller reads a card,
 * asks TGloVCardFileNames for a path and writes the bytes with GloWriteVCardFile.
 */
#include "glo_u_vcardexchange.h"

#include "fb/Attachment.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "vcard/Reader.h"

#include "core/BoundedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace {

// The parameter names must match those produced by GloPersonImportParameters, which are bound by
// name.
const QString InsertStatement = QStringLiteral(
    "EXECUTE PROCEDURE P_GLO_OSOBY_INSERT_FROM_VCARD(:AVLASTNI, :APRIJMENI, :AJMENO, :ADRUHE_JMENO, "
    ":ATITUL_PRED, :ATITUL_ZA, :APROFESE, :AFUNKCE, :AODDELENI, :AWEB, :AE_MAIL1, :AE_MAIL2, :AULICE, "
    ":AOBEC, "
    ":APSC, :AADRESA2, :ATELEFON1, :ATELEFON2, :ATELEFON3, :APLNE_JMENO)");

// What the user is told of a database refusal: the exception's own text when it is ours.
QString ReasonOf(const kis::fb::Error& error)
{
    return error.ExceptionMessage().isEmpty() ? error.Text() : error.ExceptionMessage();
}

// Cards of one file stored between two looks at the windows and at a stop asked for.
constexpr int CardsBetweenSteps = 500;

} // namespace

bool GloReadVCardFile(const QString& fileName, const std::function<bool(const kis::vcard::Card& card)>& take)
{
    QString error;
    const std::optional<QByteArray> bytes = kis::ReadFileWithin(fileName, GloMaxVCardFileBytes, error);
    if (!bytes)
        throw EGloVCardImportError(fileName, error);
    int cards = 0;
    bool stopped = false;
    kis::vcard::ReadCards(*bytes, GloPersonImportQuota(), [&](const kis::vcard::Card& card) {
        // Counted before the card is handed over, so a stop at the very first card is not mistaken
        // for a file without cards.
        ++cards;
        stopped = !take(card);
        return !stopped;
    });
    if (cards == 0)
        throw EGloVCardImportError(fileName, QStringLiteral("Soubor neobsahuje žádnou vizitku."));
    return !stopped;
}

// Both texts go into one arg call, so a "%1" inside a file name is not taken for a placeholder.
EGloVCardImportError::EGloVCardImportError(const QString& fileName, const QString& reason)
    : EacException(QStringLiteral("Import kontaktních osob se nezdařil, nebyla uložena žádná osoba.\n"
                                  "Soubor \"%1\": %2")
                       .arg(QDir::toNativeSeparators(fileName), reason)),
      m_fileName(fileName), m_reason(reason)
{}

std::optional<int> GloImportVCardFiles(kis::fb::Attachment& database, const QStringList& files, bool own,
                                       const TGloVCardImportProgress& progress)
{
    kis::fb::Transaction transaction(database,
                                     {QStringLiteral("write"), QStringLiteral("nowait"),
                                      QStringLiteral("read_committed"), QStringLiteral("rec_version")});
    transaction.Start();
    int persons = 0;
    QString current;
    try {
        kis::fb::Statement insert(database, transaction, InsertStatement);
        for (int i = 0; i < files.size(); ++i) {
            // Remembered outside the loop body so that the handlers below can name the file at
            // which a database error occurred.
            current = files[i];
            int cards = 0;
            const bool whole = GloReadVCardFile(current, [&](const kis::vcard::Card& card) {
                insert.ClearParams();
                for (const auto& [name, value] : GloPersonImportParameters(card, own))
                    insert.SetParam(name, value);
                insert.Execute();
                ++persons;
                // At cards 500, 1000 and so on the progress hears i, the number of files finished
                // so far; in between, reading goes on without asking.
                return ++cards % CardsBetweenSteps != 0 || !progress || progress(i);
            });
            // The second test also runs after the last file, so a stop asked for there still rolls
            // back everything. An empty list of files skips the loop and returns 0.
            if (!whole || (progress && !progress(i + 1))) {
                transaction.Rollback();
                return std::nullopt;
            }
        }
        transaction.Commit();
    } catch (const EGloVCardImportError&) {
        // This handler has to come before the one for EacException, its base class; otherwise the
        // finished message would be wrapped in a second one.
        transaction.Rollback();
        throw;
    } catch (const kis::fb::Error& error) {
        transaction.Rollback();
        throw EGloVCardImportError(current, ReasonOf(error));
    } catch (const EacException& error) {
        transaction.Rollback();
        throw EGloVCardImportError(current, error.Message());
    }
    return persons;
}

kis::vcard::Card GloReadPersonCard(kis::fb::Attachment& database, kis::fb::Transaction& transaction,
                                   const kis::Variant& subjectId, const kis::Variant& personId,
                                   const TGloPersonField& rowField)
{
    kis::fb::Statement read(database, transaction,
                            QStringLiteral("EXECUTE PROCEDURE P_GLO_OSOBY_READ_VCARD(:AID_SUBJEKTU, :AID)"));
    read.SetParam(QStringLiteral("AID_SUBJEKTU"), subjectId);
    read.SetParam(QStringLiteral("AID"), personId);
    read.Execute();
    QHash<QString, QString> additions;
    for (int i = 0; i < read.ColumnCount(); ++i)
        additions.insert(read.Column(i).Name, read.IsNull(i) ? QString() : read.Value(i).AsString());
    // A column the procedure returns takes precedence over the row, even when it is null: it then
    // counts as empty text and the row is not asked.
    return GloPersonCard([&](const QString& column) {
        const auto found = additions.constFind(column);
        return found != additions.cend() ? *found : rowField(column);
    });
}

QString TGloVCardFileNames::Next(const QString& fullName)
{
    QString name = fullName;
    for (const QChar c : QStringLiteral("/\\:?\"<>|"))
        name.remove(c);
    while (!name.isEmpty() && name.front().isSpace())
        name.remove(0, 1);
    // Two persons "A/B" and "ab" get "AB.vcf" and "ab1.vcf", since names are compared in lower
    // case. Only names given by this object are known; files already in the folder are not looked
    // at.
    QString file = name + QStringLiteral(".vcf");
    for (int counter = 1; m_used.contains(file.toLower()); ++counter)
        file = name + QString::number(counter) + QStringLiteral(".vcf");
    m_used.insert(file.toLower());
    return QDir(m_folder).filePath(file);
}

void GloWriteVCardFile(const QString& path, const QByteArray& card)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit, so after a
    // failure an earlier file of that name is still intact.
    if (!file.open(QIODevice::WriteOnly) || file.write(card) != card.size() || !file.commit())
        throw EacException(QStringLiteral("Soubor \"%1\" nelze zapsat: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()));
}
