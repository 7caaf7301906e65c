// A reader plug-in as a third party would build one: every line of the data file is a called number.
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
        auto call = std::make_unique<telefony::TCall>();
        call->DestNumber = m_lines[m_next++];
        return call;
    }

private:
    QStringList m_lines;
    qsizetype m_next = 0;
};

const telefony::TTelReaderRegistrar<TTelTestReader> registrar("TTelTestReader");

} // namespace
