/*
 * Runs one SQL statement of an attachment within a transaction and turns its rows into Variants.
 * Prepare has the engine compile the text, records the shape of inputs and columns and maps each
 * marker to a parameter. SetParam just stores values; Execute has BuildInputMessage write them
 * into a byte buffer for the engine. A query then holds an open cursor and Fetch brings one row at
 * a time into m_outBuffer, while other statements with output columns fill that buffer during
 * Execute. IsNull, Value and StreamBlob read the buffer through offsets saved by Prepare, so they
 * need a current row.
 */
#include "Statement.h"

#include "Attachment.h"
#include "Blob.h"
#include "SqlText.h"
#include "Status.h"
#include "StoppableCall.h"
#include "Transaction.h"

#include <ibase.h>

#include <cstring>

namespace kis::fb {

namespace {

constexpr unsigned CharsetNone = 0;
constexpr unsigned CharsetOctets = 1;
constexpr unsigned CharsetUtf8 = 4;
constexpr unsigned BlobTextSubType = 1;

// Message buffers are plain bytes with values at offsets the engine chose. Copying with memcpy,
// here and in Write, avoids any demand on alignment and any access through a pointer of the wrong
// type.
template <typename T> T Read(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T> void Write(unsigned char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

QDate DecodeDate(ISC_DATE date)
{
    unsigned y = 0, m = 0, d = 0;
    Client::Util()->decodeDate(date, &y, &m, &d);
    return QDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
}

// The engine counts fractions in ten-thousandths of a second and QTime in milliseconds: 1234
// fractions become 123 ms, the last digit is dropped. EncodeTime multiplies by 10 the other way.
QTime DecodeTime(ISC_TIME time)
{
    unsigned h = 0, m = 0, s = 0, f = 0;
    Client::Util()->decodeTime(time, &h, &m, &s, &f);
    return QTime(static_cast<int>(h), static_cast<int>(m), static_cast<int>(s), static_cast<int>(f / 10));
}

ISC_DATE EncodeDate(QDate date)
{
    return Client::Util()->encodeDate(static_cast<unsigned>(date.year()), static_cast<unsigned>(date.month()),
                                      static_cast<unsigned>(date.day()));
}

ISC_TIME EncodeTime(QTime time)
{
    return Client::Util()->encodeTime(
        static_cast<unsigned>(time.hour()), static_cast<unsigned>(time.minute()),
        static_cast<unsigned>(time.second()), static_cast<unsigned>(time.msec() * 10));
}

// Picks the narrowest exact type for a scaled integer: a whole number at scale 0, a Currency when
// its decimals suffice and FromScaled accepts the value, otherwise a double. A value of 1500000
// that reaches the loop with scale -6 is divided by ten six times and gives 1.5, with the rounding
// of a double.
Variant ScaledValue(std::int64_t value, int scale)
{
    if (scale == 0)
        return static_cast<long long>(value);
    if (scale >= -Currency::Decimals) {
        if (const auto c = Currency::FromScaled(value, scale))
            return *c;
    }
    double d = static_cast<double>(value);
    for (int i = 0; i < -scale; ++i)
        d /= 10.0;
    return d;
}

// CHAR columns come padded to their byte length; keep the padding up to the declared characters.
QString TrimCharPadding(QString text, unsigned byteLength, unsigned charset)
{
    // The byte length reserves the widest character for each place. A CHAR(3) in UTF-8 has 12
    // bytes, so "ab" arrives with ten spaces; 12 / 4 = 3 characters are kept and the result is
    // "ab" with one space. The loop removes nothing but spaces.
    const unsigned bytesPerChar = charset == CharsetUtf8 ? 4 : (charset == 3 ? 3 : 1);
    const qsizetype chars = byteLength / bytesPerChar;
    qsizetype end = text.size();
    while (end > chars && text[end - 1] == u' ')
        --end;
    text.truncate(end);
    return text;
}

// Entries keep the engine's order, so an index into the result is also the field index for the
// metadata's offset calls. Used for inputs and output columns alike.
std::vector<ColumnInfo> Describe(Firebird::IMessageMetadata* meta, Status& status)
{
    std::vector<ColumnInfo> infos;
    const unsigned count = meta->getCount(&status);
    infos.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        ColumnInfo info;
        info.Name = QString::fromUtf8(meta->getField(&status, i));
        info.Alias = QString::fromUtf8(meta->getAlias(&status, i));
        info.Relation = QString::fromUtf8(meta->getRelation(&status, i));
        info.SqlType = meta->getType(&status, i);
        info.SubType = meta->getSubType(&status, i);
        info.Scale = meta->getScale(&status, i);
        info.Length = meta->getLength(&status, i);
        info.CharSet = meta->getCharSet(&status, i);
        info.Nullable = meta->isNullable(&status, i);
        infos.push_back(info);
    }
    return infos;
}

// How one parameter travels in the input message.
struct Slot
{
    unsigned type = 0;
    int subType = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned charset = 0;
    bool operator==(const Slot&) const = default;
    // A message built for `built` can carry a value that needs this slot.
    bool FitsIn(const Slot& built) const
    {
        if (type == sqltype::Varying)
            return built.type == type && built.charset == charset && built.length >= length;
        return *this == built;
    }
};

// Ignores case and returns the first match, or -1. Prepare relies on this to treat :ID and :id as
// one parameter.
int IndexOfName(const QStringList& names, const QString& name)
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// A value that isn't Bytes is stored as its text in UTF-8, numbers and dates included.
QByteArray BlobContent(const Variant& value)
{
    if (value.Type() == VariantType::Bytes)
        return value.AsBytes();
    return value.AsString().toUtf8();
}

} // namespace

// The engine's objects behind a prepared statement. The cursor is a raw pointer because a
// successful close already releases it; Close and Unprepare must give it up, as destroying this
// struct would not.
struct Statement::Handles
{
    Ref<Firebird::IStatement> statement;
    Ref<Firebird::IMessageMetadata> inputDeclared;
    Ref<Firebird::IMessageMetadata> output;
    Firebird::IResultSet* cursor = nullptr;
    Status status; // reused by fetches
};

// The input message of the last execution, kept so that the next one with fitting values can write
// into the same buffer. All vectors are indexed by marker position, not by parameter.
struct Statement::Input
{
    std::vector<Slot> layout;
    Ref<Firebird::IMessageMetadata> meta;
    std::vector<unsigned> offsets;
    std::vector<unsigned> nullOffsets;
    std::unique_ptr<unsigned char[]> buffer;
};

Statement::Statement(Attachment& database, Transaction& transaction)
    : m_database(&database), m_transaction(&transaction), m_handles(std::make_unique<Handles>())
{}

// The delegated constructor has finished when Prepare runs, so if Prepare throws, the destructor
// still runs; Unprepare therefore has to cope with a statement that was never prepared.
Statement::Statement(Attachment& database, Transaction& transaction, const QString& sql, Parameters style)
    : Statement(database, transaction)
{
    Prepare(sql, style);
}

Statement::~Statement()
{
    // An exception leaving a destructor would end the program, so an Error from the engine while
    // closing or freeing is dropped here.
    try {
        Unprepare();
    } catch (const Error&) {
    }
}

// The open cursor belongs to the old transaction and must be closed before the switch. The
// prepared statement and the parameter values stay and serve the new one.
void Statement::SetTransaction(Transaction& transaction)
{
    Close();
    m_transaction = &transaction;
}

// A handle alone doesn't count: it belongs to the connection it was prepared on. The serial saved
// by Prepare tells that connection from a later one of the same Attachment, after which the
// statement has to be prepared again.
bool Statement::IsPrepared() const
{
    return m_handles->statement && m_database->IsConnected() && m_serial == m_database->Serial();
}

bool Statement::IsOpen() const
{
    return m_handles->cursor != nullptr;
}

void Statement::RequirePrepared() const
{
    if (!IsPrepared())
        throw Error(QStringLiteral("Příkaz SQL není připraven."));
}

// Any earlier statement is given up first, so a failure here leaves nothing prepared rather than
// the old statement. The transaction must be active already, as the engine prepares within it.
void Statement::Prepare(const QString& sql, Parameters style)
{
    Unprepare();
    if (!m_database->IsConnected())
        throw Error(QStringLiteral("Databáze není připojena."));
    if (!m_transaction->IsActive())
        throw Error(QStringLiteral("Transakce není spuštěna."));

    PositionalSql positional;
    if (style == Parameters::Named)
        positional = ToPositional(sql);
    else
        positional.Sql = sql;

    Status status;
    // The engine is given the length in bytes of the UTF-8 form, which exceeds the character count
    // for text beyond ASCII.
    const QByteArray text = positional.Sql.toUtf8();
    Ref<Firebird::IStatement> statement;
    RunBeside(*m_database, [&] {
        statement.reset(m_database->Handle()->prepare(&status, m_transaction->Handle(),
                                                      static_cast<unsigned>(text.size()), text.constData(), 3,
                                                      Firebird::IStatement::PREPARE_PREFETCH_METADATA));
    });
    m_type = static_cast<StatementType>(statement->getType(&status));

    Ref<Firebird::IMessageMetadata> input(statement->getInputMetadata(&status));
    Ref<Firebird::IMessageMetadata> output(statement->getOutputMetadata(&status));
    m_inputs = Describe(input.get(), status);
    m_columns = Describe(output.get(), status);

    // Markers without a name (Positional style, or a "?" in the text) are parameters of their own.
    positional.Names.resize(m_inputs.size());
    m_paramNames.clear();
    m_positionParam.clear();
    // Maps marker positions to parameters. For "A = :X or B = ? or C = :x" the names are X, empty
    // and x: m_paramNames becomes {X, empty} and m_positionParam {0, 1, 0}, so one value set for X
    // fills the first and third marker.
    for (const QString& name : positional.Names) {
        int index = name.isEmpty() ? -1 : IndexOfName(m_paramNames, name);
        if (index < 0) {
            index = static_cast<int>(m_paramNames.size());
            m_paramNames.append(name);
        }
        m_positionParam.push_back(index);
    }
    m_paramValues.assign(m_paramNames.size(), Variant());

    m_columnOffsets.clear();
    m_columnNullOffsets.clear();
    // Saved once so that reading a value of a row takes no further metadata calls.
    for (unsigned i = 0; i < m_columns.size(); ++i) {
        m_columnOffsets.push_back(output->getOffset(&status, i));
        m_columnNullOffsets.push_back(output->getNullOffset(&status, i));
    }
    m_outBuffer = std::make_unique<unsigned char[]>(std::max(1u, output->getMessageLength(&status)));

    // The handle is stored only after all the steps above succeeded. If one of them throws, the
    // member is still empty and IsPrepared stays false.
    m_handles->statement = std::move(statement);
    m_serial = m_database->Serial();
    m_handles->inputDeclared = std::move(input);
    m_handles->output = std::move(output);
    m_input.reset();
    m_hasOutputRow = false;
    m_sql = sql;
}

void Statement::Unprepare()
{
    // Tells whether the connection that made the handles still stands. If so, the cursor is closed
    // and the statement freed on the server; if not, no such request is made and the references
    // are merely released.
    const bool live = IsPrepared();
    if (live)
        Close();
    else if (m_handles->cursor)
        std::exchange(m_handles->cursor, nullptr)->release(); // its connection is gone
    if (m_handles->statement && live) {
        Status status;
        m_handles->statement->free(&status); // releases on success
        // A successful free has already released the interface, so the Ref must let go of its
        // pointer without releasing it a second time. If free throws, this line isn't reached.
        m_handles->statement.release();
    }
    m_handles->statement.reset();
    m_handles->inputDeclared.reset();
    m_handles->output.reset();
    m_input.reset();
    m_columns.clear();
    m_inputs.clear();
    m_paramNames.clear();
    m_positionParam.clear();
    m_paramValues.clear();
    m_hasOutputRow = false;
    m_type = StatementType::Unknown;
}

int Statement::ParamIndex(const QString& name) const
{
    return IndexOfName(m_paramNames, name);
}

// Describes a parameter by its first marker. When one name stands in several places, the places
// may have different declared types, and only the first is reported. An index without a marker
// ends in the Error.
const ColumnInfo& Statement::ParamInfo(int index) const
{
    for (std::size_t p = 0; p < m_positionParam.size(); ++p)
        if (m_positionParam[p] == index)
            return m_inputs[p];
    throw Error(QStringLiteral("Parametr číslo %1 neexistuje.").arg(index));
}

// Stores one value for every marker of that name. The engine sees it at the next Execute; a cursor
// already open is not affected.
void Statement::SetParam(const QString& name, const Variant& value)
{
    const int index = ParamIndex(name);
    if (index < 0)
        throw Error(QStringLiteral("Parametr \"%1\" nebyl nalezen.").arg(name));
    m_paramValues[index] = value;
}

void Statement::SetParam(int index, const Variant& value)
{
    if (index < 0 || index >= ParamCount())
        throw Error(QStringLiteral("Parametr číslo %1 neexistuje.").arg(index));
    m_paramValues[index] = value;
}

const Variant& Statement::Param(int index) const
{
    return m_paramValues.at(index);
}

void Statement::ClearParams()
{
    std::fill(m_paramValues.begin(), m_paramValues.end(), Variant());
}

// Works in three passes over the markers: choose a slot for each value, reuse or rebuild the
// message that holds the slots, then write the values. Errors in the first pass come before the
// kept message is touched.
void Statement::BuildInputMessage()
{
    const std::size_t count = m_inputs.size();
    std::vector<Slot> layout(count);
    std::vector<QByteArray> texts(count);
    for (std::size_t p = 0; p < count; ++p) {
        const ColumnInfo& declared = m_inputs[p];
        const Variant& value = m_paramValues[m_positionParam[p]];
        Slot& slot = layout[p];
        // The declared type is the starting point and stays for NULLs, blobs and untyped
        // parameters. For the rest the value's own type decides below, and the engine converts to
        // the column's type: an Int meant for a NUMERIC column travels as a plain 64-bit integer.
        slot = {declared.SqlType, declared.SubType, declared.Scale, declared.Length, declared.CharSet};
        if (value.IsEmptyOrNull() || declared.IsBlob() || declared.SqlType == sqltype::Null)
            continue;
        switch (value.Type()) {
        case VariantType::Int:
        case VariantType::Double:
        case VariantType::Bool:
            // A Boolean column takes numbers as truth values. The other way round, a Bool for a
            // column of another type travels as a Short of 1 or 0.
            if (declared.SqlType == sqltype::Boolean)
                slot = {sqltype::Boolean, 0, 0, 1, 0};
            else if (value.Type() == VariantType::Int)
                slot = {sqltype::Int64, 0, 0, 8, 0};
            else if (value.Type() == VariantType::Double)
                slot = {sqltype::Double, 0, 0, 8, 0};
            else
                slot = {sqltype::Short, 0, 0, 2, 0};
            break;
        case VariantType::Currency:
            // Sent as an exact scaled integer, without a detour through double. The nonzero scale
            // is also what tells the writing pass below to take the Currency's raw value instead
            // of AsInt64.
            slot = {sqltype::Int64, 0, -Currency::Decimals, 8, 0};
            break;
        case VariantType::Date:
            slot = {sqltype::Date, 0, 0, 4, 0};
            break;
        case VariantType::Time:
            slot = {sqltype::Time, 0, 0, 4, 0};
            break;
        case VariantType::DateTime:
            slot = {sqltype::Timestamp, 0, 0, 8, 0};
            break;
        case VariantType::Text:
        case VariantType::Bytes: {
            const bool bytes = value.Type() == VariantType::Bytes;
            texts[p] = bytes ? value.AsBytes() : value.AsString().toUtf8();
            // The limit counts encoded bytes, not characters: 20000 letters of two bytes each make
            // 40000 bytes and are refused.
            if (texts[p].size() > 32765)
                throw Error(QStringLiteral("Hodnota parametru \"%1\" je příliš dlouhá.")
                                .arg(m_paramNames[m_positionParam[p]]));
            const unsigned charset =
                bytes ? CharsetOctets : (declared.IsText() ? declared.CharSet : CharsetUtf8);
            slot = {sqltype::Varying, 0, 0, static_cast<unsigned>(texts[p].size()), charset};
            break;
        }
        case VariantType::Array:
            throw Error(QStringLiteral("Parametr \"%1\" nemůže nést pole hodnot.")
                            .arg(m_paramNames[m_positionParam[p]]));
        default:
            break;
        }
    }

    // The kept message serves again if each value fits its slot. A NULL fits any slot, since only
    // its indicator is written. With a declared length of 20 the slot is built for 32 bytes: a
    // later text of 30 bytes reuses it, one of 40 forces a new message.
    bool reuse = m_input && m_input->layout.size() == count;
    for (std::size_t p = 0; reuse && p < count; ++p)
        reuse = m_paramValues[m_positionParam[p]].IsEmptyOrNull() || layout[p].FitsIn(m_input->layout[p]);
    Status status;
    if (!reuse) {
        auto input = std::make_unique<Input>();
        Ref<Firebird::IMetadataBuilder> builder(m_handles->inputDeclared->getBuilder(&status));
        for (unsigned p = 0; p < count; ++p) {
            Slot& slot = layout[p];
            if (slot.type == sqltype::Varying)
                slot.length = std::max({slot.length, m_inputs[p].Length, 32u}); // room for later values
            // The low bit of an engine type marks it as nullable. It is set for each parameter,
            // whatever was declared, so that the same message can carry a NULL later.
            builder->setType(&status, p, slot.type | 1);
            builder->setSubType(&status, p, slot.subType);
            builder->setLength(&status, p, slot.length);
            builder->setScale(&status, p, slot.scale);
            builder->setCharSet(&status, p, slot.charset);
        }
        input->meta.reset(builder->getMetadata(&status));
        // The engine lays out the message and decides on padding, so offsets are asked for and not
        // computed from the lengths.
        for (unsigned p = 0; p < count; ++p) {
            input->offsets.push_back(input->meta->getOffset(&status, p));
            input->nullOffsets.push_back(input->meta->getNullOffset(&status, p));
        }
        input->buffer =
            std::make_unique<unsigned char[]>(std::max(1u, input->meta->getMessageLength(&status)));
        input->layout = layout;
        m_input = std::move(input);
    }

    unsigned char* buffer = m_input->buffer.get();
    for (std::size_t p = 0; p < count; ++p) {
        const Variant& value = m_paramValues[m_positionParam[p]];
        // Read from the message in use, not from the layout worked out above: with reuse the two
        // can differ, by a longer Varying slot or by the type at a NULL.
        const Slot& slot = m_input->layout[p];
        unsigned char* data = buffer + m_input->offsets[p];
        const bool null = value.IsEmptyOrNull() || slot.type == sqltype::Null;
        // The indicator is -1 for NULL and 0 for a value. Under a NULL the data bytes keep what an
        // earlier execution left there, and the engine ignores them.
        Write<short>(buffer + m_input->nullOffsets[p], null ? -1 : 0);
        if (null)
            continue;
        switch (slot.type) {
        case sqltype::Blob:
            // The content goes to the database first, in the transaction that will run the
            // statement, and the message carries only the result of WriteBlob. This happens for
            // each blob marker at each Execute, even with unchanged values.
            Write(data, WriteBlob(*m_database, *m_transaction, BlobContent(value)));
            break;
        case sqltype::Boolean:
            Write<unsigned char>(data, value.AsBool() ? 1 : 0);
            break;
        case sqltype::Int64:
            if (slot.scale == 0)
                Write<std::int64_t>(data, value.AsInt64());
            else
                Write<std::int64_t>(data, value.AsCurrency().Raw());
            break;
        case sqltype::Double:
            Write<double>(data, value.AsDouble());
            break;
        case sqltype::Short:
            Write<short>(data, value.AsBool() ? 1 : 0);
            break;
        case sqltype::Date:
            Write(data, EncodeDate(value.AsDate()));
            break;
        case sqltype::Time:
            Write(data, EncodeTime(value.AsTime()));
            break;
        case sqltype::Timestamp: {
            const QDateTime dt = value.AsDateTime();
            ISC_TIMESTAMP ts{EncodeDate(dt.date()), EncodeTime(dt.time())};
            Write(data, ts);
            break;
        }
        case sqltype::Varying: {
            const QByteArray& bytes = texts[p];
            // A Varying value is a two-byte length followed by the bytes, with no terminator:
            // "abc" takes 2 + 3 bytes. Leftovers of a longer earlier value behind it don't count.
            Write<unsigned short>(data, static_cast<unsigned short>(bytes.size()));
            std::memcpy(data + 2, bytes.constData(), bytes.size());
            break;
        }
        default:
            throw Error(QStringLiteral("Parametr \"%1\" má nepodporovaný typ %2.")
                            .arg(m_paramNames[m_positionParam[p]])
                            .arg(slot.type));
        }
    }
}

// Any cursor of an earlier run is closed first, so a statement can be executed repeatedly with new
// values. Values are converted before the statement itself runs, so one that can't be sent stops
// it there.
void Statement::Execute()
{
    RequirePrepared();
    if (!m_transaction->IsActive())
        throw Error(QStringLiteral("Transakce není spuštěna."));
    Close();
    m_hasOutputRow = false;
    BuildInputMessage();
    Status& status = m_handles->status;
    status.init();
    Firebird::IMessageMetadata* inMeta = m_input->meta.get();
    void* inBuffer = m_input->buffer.get();
    // Queries deliver rows through a cursor. Other statements with columns, such as INSERT with
    // RETURNING, hand over a single row at once, which goes straight to m_outBuffer.
    const bool cursor = m_type == StatementType::Select || m_type == StatementType::SelectForUpdate;
    const bool output = !cursor && !m_columns.empty();
    RunBeside(*m_database, [&] {
        if (cursor) {
            m_handles->cursor = m_handles->statement->openCursor(&status, m_transaction->Handle(), inMeta,
                                                                 inBuffer, m_handles->output.get(), 0);
            return;
        }
        m_handles->statement->execute(&status, m_transaction->Handle(), inMeta, inBuffer,
                                      output ? m_handles->output.get() : nullptr,
                                      output ? m_outBuffer.get() : nullptr);
    });
    // Set only after success. That single row can be read without Fetch, which returns false here
    // as there is no cursor; after a query the flag is false until the first Fetch.
    m_hasOutputRow = output;
}

// Overwrites the row buffer, so values of the previous row must be taken before the call. Without
// a cursor it returns false instead of failing. Reaching the end doesn't close the cursor; Close
// or the next Execute does.
bool Statement::Fetch()
{
    if (!m_handles->cursor)
        return false;
    Status& status = m_handles->status;
    status.init();
    int result = Firebird::IStatus::RESULT_NO_DATA;
    RunBeside(*m_database, [&] { result = m_handles->cursor->fetchNext(&status, m_outBuffer.get()); });
    m_hasOutputRow = result == Firebird::IStatus::RESULT_OK;
    return m_hasOutputRow;
}

void Statement::Close()
{
    m_hasOutputRow = false;
    if (!m_handles->cursor)
        return;
    // The member is emptied before the engine is asked, so the statement counts as closed whatever
    // the outcome and no second call can touch the same cursor.
    Firebird::IResultSet* cursor = std::exchange(m_handles->cursor, nullptr);
    Status status;
    try {
        cursor->close(&status); // releases on success
    } catch (const Error&) {
        cursor->release(); // the transaction ended under the cursor
    }
}

std::uint64_t Statement::AffectedRows() const
{
    RequirePrepared();
    Status status;
    std::uint64_t rows = 0;
    RunBeside(*m_database, [&] { rows = m_handles->statement->getAffectedRecords(&status); });
    return rows;
}

// All aliases are searched before any field name. In "select A as B, B as C" the name B finds
// column 0 by its alias, not column 1 whose field is B; A is found by field name in the second
// loop.
int Statement::ColumnIndex(const QString& name) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].Alias.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

bool Statement::IsNull(int index) const
{
    // Without this check the buffer would yield the remains of an earlier row, or zeros if none
    // was read.
    if (!m_hasOutputRow)
        throw Error(QStringLiteral("Není načten žádný řádek."));
    return Read<short>(m_outBuffer.get() + m_columnNullOffsets.at(index)) != 0;
}

Variant Statement::Value(int index) const
{
    // Decode doesn't look at the indicator, so NULL has to be sorted out before it is called.
    if (IsNull(index))
        return Variant::Null();
    return Decode(index);
}

Variant Statement::Value(const QString& name) const
{
    const int index = ColumnIndex(name);
    if (index < 0)
        throw Error(QStringLiteral("Sloupec \"%1\" nebyl nalezen.").arg(name));
    return Value(index);
}

// Gives the blob to the handler in pieces, where Value would return it whole. A NULL column ends
// without a call to the handler, and the row must still be current because the blob's ID is taken
// from the row buffer.
void Statement::StreamBlob(int index, const std::function<bool(QByteArrayView segment)>& onSegment) const
{
    const ColumnInfo& column = m_columns.at(index);
    if (!column.IsBlob())
        throw Error(QStringLiteral("Sloupec \"%1\" není blob.").arg(column.Alias));
    if (IsNull(index))
        return;
    ReadBlobSegments(*m_database, *m_transaction, Read<ISC_QUAD>(m_outBuffer.get() + m_columnOffsets[index]),
                     onSegment);
}

// Interprets the column's bytes by the type Prepare recorded. The row must be current and the
// column not NULL.
Variant Statement::Decode(int index) const
{
    const ColumnInfo& column = m_columns[index];
    const unsigned char* data = m_outBuffer.get() + m_columnOffsets[index];
    switch (column.SqlType) {
    case sqltype::Text: {
        const char* chars = reinterpret_cast<const char*>(data);
        // OCTETS columns hold raw bytes: they aren't decoded as text, and a fixed-length one keeps
        // its full length, padding included.
        if (column.CharSet == CharsetOctets)
            return QByteArray(chars, column.Length);
        return TrimCharPadding(QString::fromUtf8(chars, column.Length), column.Length, column.CharSet);
    }
    case sqltype::Varying: {
        // The counterpart of the Varying layout in BuildInputMessage: the length comes first, and
        // only that many bytes of the slot are valid.
        const auto length = Read<unsigned short>(data);
        const char* chars = reinterpret_cast<const char*>(data + 2);
        if (column.CharSet == CharsetOctets)
            return QByteArray(chars, length);
        return QString::fromUtf8(chars, length);
    }
    case sqltype::Short:
        return ScaledValue(Read<short>(data), column.Scale);
    case sqltype::Long:
        return ScaledValue(Read<std::int32_t>(data), column.Scale);
    case sqltype::Int64:
        return ScaledValue(Read<std::int64_t>(data), column.Scale);
    case sqltype::Float:
        return static_cast<double>(Read<float>(data));
    case sqltype::Double:
    case sqltype::DFloat:
        return Read<double>(data);
    case sqltype::Boolean:
        return Read<unsigned char>(data) != 0;
    case sqltype::Date:
        return DecodeDate(Read<ISC_DATE>(data));
    case sqltype::Time:
        return DecodeTime(Read<ISC_TIME>(data));
    case sqltype::Timestamp: {
        const auto ts = Read<ISC_TIMESTAMP>(data);
        return QDateTime(DecodeDate(ts.timestamp_date), DecodeTime(ts.timestamp_time));
    }
    case sqltype::Blob: {
        // The row holds just the blob's ID. The content is read from the database at this point,
        // through the statement's transaction, and again at each call of Value. Text blobs come
        // back as strings, other subtypes and OCTETS as bytes.
        const QByteArray content = ReadBlob(*m_database, *m_transaction, Read<ISC_QUAD>(data));
        if (column.SubType == BlobTextSubType && column.CharSet != CharsetOctets)
            return QString::fromUtf8(content);
        return content;
    }
    case sqltype::Null:
        return Variant::Null();
    default:
        throw Error(
            QStringLiteral("Sloupec \"%1\" má nepodporovaný typ %2.").arg(column.Alias).arg(column.SqlType));
    }
}

} // namespace kis::fb
