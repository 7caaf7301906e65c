// Reader plug-ins as a third party would build them: every line of the data file is a called
// number, and a line "chyba" is an error of that line.
#include "telefony/core/tel_u_errors.h"
#include "telefony/core/tel_u_readerclasses.h"
#include "telefony/core/tel_u_textfile.h"

namespace {

class TTelTestReader : public telefony::TTelReader
{
public:
    TTelTestReader(const QString& fileName, const telefony::TTelFormatNode& node,
                   const telefony::TTelFormatSettings& settings)
        : TTelReader(fileName, node, settings), m_lines(telefony::ReadTextFileLines(fileName))
    {}

    std::unique_ptr<telefony::TCall> GetCall() override
    {
        if (m_next >= m_lines.size())
            return nullptr;
        const QString& line = m_lines[m_next++];
        if (line == QLatin1String("chyba"))
            throw telefony::ETelReaderError(QStringLiteral("Chybný řádek"));
        auto call = std::make_unique<telefony::TCall>();
        call->DestNumber = line;
        return call;
    }

    qint64 Position() const override { return m_next; }

private:
    QStringList m_lines;
    qsizetype m_next = 0;
};

// Fails on its first line and never gets past it.
class TTelStuckReader : public telefony::TTelReader
{
public:
    using TTelReader::TTelReader;

    std::unique_ptr<telefony::TCall> GetCall() override
    {
        throw telefony::ETelReaderError(QStringLiteral("Chybný řádek"));
    }

    qint64 Position() const override { return 0; }
};

const telefony::TTelReaderRegistrar<TTelTestReader> registrar("TTelTestReader");
const telefony::TTelReaderRegistrar<TTelStuckReader> stuckRegistrar("TTelStuckReader");

} // namespace
