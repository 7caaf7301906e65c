/*
 * Reads the calls of a data file into a list, guided by a call format description. An import
 * resets the state of the previous one, creates a reader for a format node and appends calls until
 * the reader returns neither a call nor an error. The operator list tries node after node and
 * takes back what a failed one added; the PBX list has one node, drops bad records and goes on.
 * Separating identical short calls is a step of its own, which the imports here do not run.
 */
#include "tel_u_calllist.h"

#include "tel_u_errors.h"
#include "tel_u_readerclasses.h"
#include "tel_u_spreadsheet.h"
#include "tel_u_txtreader.h"
#include "tel_u_xlsreader.h"

#include <QFileInfo>
#include <QHashFunctions>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>
#include <unordered_map>

namespace telefony {

namespace {

QString MessageOf(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

// What makes two calls identical for FixDoubleCalls.
using CallKey = std::tuple<TTelDateTime, double, QString, QString, TTelNumber, TTelNumber, std::int32_t>;

// Hashes the same fields that the tuple's equality compares, so equal keys get equal hashes. A
// value hashed here but not compared there would let equal calls end up in different groups.
struct CallKeyHash
{
    size_t operator()(const CallKey& key) const
    {
        return qHashMulti(0, std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key),
                          std::get<4>(key), std::get<5>(key), std::get<6>(key));
    }
};

// The key holds the start time as it is now, so it has to be built again once a call has moved.
// Lengths are compared exactly, without rounding.
CallKey KeyOf(const TCall& call)
{
    return {call.DateTime,   call.Length,       call.InternalBranch, call.ExternalLine,
            call.DestNumber, call.SourceNumber, call.Direction};
}

} // namespace

TTelCustomCallList::TTelCustomCallList() = default;

TTelCustomCallList::~TTelCustomCallList() = default;

// The record is moved into the store and the emptied object is freed on return, so pointers to it
// do not stay valid. The pointer must not be null.
int TTelCustomCallList::AddCall(std::unique_ptr<TCall> call)
{
    m_calls.Append(std::move(*call));
    return GetCount() - 1;
}

void TTelCustomCallList::Clear()
{
    m_calls.Truncate(0);
}

// A negative count drops everything; cast unclamped, it would become a huge size and drop nothing.
void TTelCustomCallList::Truncate(int count)
{
    m_calls.Truncate(size_t(std::max(count, 0)));
}

size_t TTelCustomCallList::CheckedIndex(int index) const
{
    if (index < 0 || index >= GetCount())
        throw std::out_of_range("call index out of range");
    return size_t(index);
}

// The handler is optional, and calling an empty std::function would throw.
void TTelCustomCallList::ReportReadError(const QString& message) const
{
    if (OnReadError)
        OnReadError(message);
}

void TTelCustomCallList::FixDoubleCalls()
{
    // Only a call at a whole minute shorter than a minute is a reference, and only a call equal to
    // one is moved; a moved call keeps its length, so it matters again only at a whole minute.
    const auto mayMatch = [](const TCall& call) {
        return SecondOfMinute(call.DateTime) == 0 && call.Length >= 0 && call.Length < 1;
    };
    // The indexes of the calls that share a key, ascending and kept current as calls move, so
    // that each reference call finds its later twins without scanning the whole list.
    std::unordered_map<CallKey, std::vector<int>, CallKeyHash> twins;
    for (int i = 0; i < GetCount(); ++i) {
        if (mayMatch(m_calls[size_t(i)]))
            twins[KeyOf(m_calls[size_t(i)])].push_back(i);
    }

    for (int i = 0; i < GetCount(); ++i) {
        const TCall& reference = m_calls[size_t(i)];
        if (!mayMatch(reference))
            continue;
        // The group exists: a candidate is filed either by the first pass or when it is moved, and
        // moved calls have higher indexes than the current one, so they are still to be visited.
        std::vector<int>& group = twins[KeyOf(reference)];
        // The group can also hold earlier indexes, since a call may move onto the start of one
        // already passed; those stay where they are.
        const auto later = std::upper_bound(group.begin(), group.end(), i);
        if (later == group.end())
            continue;
        // Copied because the twins leave this group before they are filed under their new keys.
        const std::vector<int> moving(later, group.end());
        group.erase(later, group.end());
        // Every twin gets the same shift; it is not cumulative.
        const TTelDateTime shift = (TTelDateTime(std::nearbyint(reference.Length * 60)) + 1) * MsPerSecond;
        // For three equal calls of 0.5 minutes at 10:00:00, the shift is 30 + 1 seconds: the first
        // stays and both others go to 10:00:31.
        for (const int j : moving) {
            TCall& twin = m_calls[size_t(j)];
            twin.DateTime += shift;
            // A 30-second call has now left the whole minute and is done with. A 59-second one
            // moves by 60 seconds, from 10:00:00 to 10:01:00, and may be a reference or a twin
            // again there.
            if (!mayMatch(twin))
                continue;
            std::vector<int>& moved = twins[KeyOf(twin)];
            moved.insert(std::upper_bound(moved.begin(), moved.end(), j), j);
        }
    }
}

TTelFileCallList::TTelFileCallList(std::shared_ptr<const TTelCallFormat> document,
                                   const TTelFormatSettings& settings)
    : m_document(std::move(document)), m_settings(settings), m_pluginFolder(ReaderPluginFolder())
{}

// A blank document gives nullptr, not an error. The error type is a parameter so that each kind of
// list throws its own; static, because it runs before the base object is constructed.
template <class Error>
std::shared_ptr<const TTelCallFormat> TTelFileCallList::ParseDocument(const QByteArray& document)
{
    if (document.trimmed().isEmpty())
        return nullptr;
    try {
        return TTelCallFormat::Parse(document);
    } catch (const ETelError&) {
        throw Error(QStringLiteral("Chybné jméno datového souboru!"));
    }
}

// The workbook is cached for one file, so it is discarded here. The old calls go only after the
// file check: a missing file throws and leaves them in the list. A directory counts as missing.
template <class Error> void TTelFileCallList::BeginImport(const QString& fileName)
{
    m_fileName = fileName;
    m_workbook.reset();
    m_workbookFailed = false;
    if (!QFileInfo(fileName).isFile())
        throw Error(QStringLiteral("Soubor neexistuje!"));
    Clear();
}

// Loaded on first use. A failure is remembered before it is passed on, so that CreateReader does
// not load the same file again for the next node.
std::shared_ptr<const TTelSheet> TTelFileCallList::Workbook()
{
    if (!m_workbook) {
        try {
            m_workbook = std::make_shared<const TTelSheet>(TTelSheet::Load(m_fileName, m_sheetReader));
        } catch (const ETelError&) {
            m_workbookFailed = true;
            throw;
        }
    }
    return m_workbook;
}

// Nullptr means that the node is to be passed over, usually after a report; a class absent from
// its loaded package, or a workbook that fails to load, throws instead. With `spreadsheets` off,
// the spreadsheet class is reported as nonexistent.
std::unique_ptr<TTelReader> TTelFileCallList::CreateReader(const TTelFormatNode& node, bool spreadsheets)
{
    const QString& className = node.ParserClass();
    if (!node.ParserPackage().isEmpty()) {
        const auto path = ReaderPackagePath(m_pluginFolder, node.ParserPackage());
        if (!path) {
            ReportReadError(QStringLiteral("Balíček čtečky „%1“ není ve složce zásuvných modulů „%2“.")
                                .arg(node.ParserPackage(), m_pluginFolder));
            return nullptr;
        }
        // Loading comes before the lookup, which searches the registered classes.
        LoadReaderPackage(*path);
        const TTelReaderFactory factory = FindReaderClass(className);
        if (!factory)
            throw ETelReaderError(QStringLiteral("Třída čtečky „%1“ není v balíčku „%2“ registrována.")
                                      .arg(className, node.ParserPackage()));
        return factory(m_fileName, node, m_settings);
    }
    if (className.compare(QLatin1String("TTelTXTReader"), Qt::CaseInsensitive) == 0)
        return std::make_unique<TTelTXTReader>(m_fileName, node, m_settings);
    if (spreadsheets && className.compare(QLatin1String("TTelXLSReader"), Qt::CaseInsensitive) == 0) {
        // A workbook that cannot be read fails the first spreadsheet node, which tells why; the
        // others are passed over.
        if (m_workbookFailed)
            return nullptr;
        return std::make_unique<TTelXLSReader>(m_fileName, node, m_settings, Workbook());
    }
    ReportReadError(QStringLiteral("Třída čtečky „%1“ neexistuje.").arg(className));
    return nullptr;
}

TTelOperatorCallList::TTelOperatorCallList(const QByteArray& document, const TTelFormatSettings& settings)
    : TTelFileCallList(ParseDocument<ETelOperatorFileReadError>(document), settings)
{}

bool TTelOperatorCallList::ImportFromFile(const QString& fileName)
{
    BeginImport<ETelOperatorFileReadError>(fileName);
    if (!Document())
        return false;
    bool readToEnd = false;
    for (const TTelFormatNode& node : Document()->OperatorNodes()) {
        // A node that reached the end without finding a call does not stop the search, yet the
        // import still returns true if no later node finds one.
        if (readToEnd && GetCount() > 0)
            break;
        if (node.ParserClass().isEmpty())
            continue;
        // A node that fails takes back the calls it added, so the list never mixes two readings.
        const int before = GetCount();
        // If a node adds 40 calls and then fails, all 40 go, and the next node starts with an
        // empty list again.
        const auto refuse = [&](const QString& message) {
            Truncate(before);
            ReportReadError(
                QStringLiteral("Formát „%1“ soubor nepřečetl: %2").arg(node.ElementName(), message));
        };
        try {
            const std::unique_ptr<TTelReader> reader = CreateReader(node, true);
            if (!reader)
                continue;
            if (const std::optional<TTelLineError> error = ReadCalls(*reader)) {
                refuse(error->Message);
                continue;
            }
            readToEnd = true;
        } catch (const std::exception& error) {
            refuse(MessageOf(error));
        }
    }
    return readToEnd;
}

// Calls read before the error stay in the list. ImportFromFile uses ReadCalls directly, to get the
// error as a value and undo the node.
void TTelOperatorCallList::ReadCallList(TTelReader& reader)
{
    if (std::optional<TTelLineError> error = ReadCalls(reader))
        TTelReader::Raise(std::move(*error));
}

std::optional<TTelLineError> TTelOperatorCallList::ReadCalls(TTelReader& reader)
{
    for (;;) {
        TTelReadResult result = reader.ReadCall();
        // The error is tested first, because a result without a call means the end of the data
        // only when there is no error either.
        if (result.Error)
            return std::move(result.Error);
        if (!result.Call)
            return std::nullopt;
        AddCall(std::move(result.Call));
    }
}

TTelPbxCallList::TTelPbxCallList(const QByteArray& document, const TTelFormatSettings& settings)
    : TTelFileCallList(ParseDocument<ETelPbxFileReadError>(document), settings)
{}

bool TTelPbxCallList::ImportFromFile(const QString& fileName)
{
    BeginImport<ETelPbxFileReadError>(fileName);
    if (!Document() || Document()->PbxNode().ParserClass().isEmpty())
        return false;
    try {
        const std::unique_ptr<TTelReader> reader = CreateReader(Document()->PbxNode(), false);
        if (!reader)
            return false;
        // Both settings must reach the reader before the first call is read.
        reader->SetPrefixes(m_prefixes);
        reader->SetNoteCutValues(m_refuseCutValues);
        ReadCallList(*reader);
        return true;
    } catch (const std::exception& error) {
        // Nothing is taken back here: calls read before the failure stay in the list although the
        // import returns false.
        ReportReadError(QStringLiteral("Soubor „%1“ nelze přečíst: %2").arg(fileName, MessageOf(error)));
        return false;
    }
}

// Line numbers are stored by position, parallel to the calls, so the list must be empty on entry;
// ImportFromFile sees to that through BeginImport.
void TTelPbxCallList::ReadCallList(TTelReader& reader)
{
    m_callLines.clear();
    m_refusals.clear();
    for (;;) {
        const qint64 before = reader.Position();
        TTelReadResult result = reader.ReadCall();
        const QString cut = reader.TakeCutValue();
        if (result.Call) {
            const int index = AddCall(std::move(result.Call));
            m_callLines.push_back(reader.LastLine());
            // Indexes grow with each call added, which keeps the refusals sorted for the binary
            // search in CallRefusal.
            if (!cut.isEmpty())
                m_refusals.emplace_back(index, cut);
            continue;
        }
        if (!result.Error)
            return;
        ReportReadError(QStringLiteral("Záznam vynechán: %1").arg(result.Error->Message));
        // Handlers are told before the position check, so the record that ends the reading is
        // reported too.
        if (OnLineSkipped)
            OnLineSkipped(reader.LastLine(), result.Error->Message);
        // A reader that fails again and again on the same place would never come to an end.
        if (reader.Position() == before)
            throw ETelPbxFileReadError(
                QStringLiteral("Čtečka se po chybném záznamu v souboru neposunula, čtení bylo ukončeno."));
    }
}

// With refusals for calls 2 and 7, asking for 5 finds the entry of 7; the index differs, so the
// answer is empty.
QString TTelPbxCallList::CallRefusal(int index) const
{
    const auto found =
        std::lower_bound(m_refusals.begin(), m_refusals.end(), index,
                         [](const std::pair<int, QString>& refusal, int i) { return refusal.first < i; });
    return found != m_refusals.end() && found->first == index ? found->second : QString();
}

} // namespace telefony
