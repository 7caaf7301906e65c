#include "tel_u_callstore.h"

#include <mutex>

namespace telefony {

namespace {

// About 64 MiB of records.
constexpr size_t MaxReserveBlocks = (64u << 20) / (TTelCallStore::BlockSize * sizeof(TCall));

class BlockReserve
{
public:
    static BlockReserve& Instance()
    {
        static BlockReserve reserve;
        return reserve;
    }

    std::unique_ptr<TCall[]> Take()
    {
        {
            const std::lock_guard lock(m_mutex);
            if (!m_blocks.empty()) {
                std::unique_ptr<TCall[]> block = std::move(m_blocks.back());
                m_blocks.pop_back();
                return block;
            }
        }
        return std::make_unique<TCall[]>(TTelCallStore::BlockSize);
    }

    // Takes a block whose records are all empty again.
    void Give(std::unique_ptr<TCall[]> block)
    {
        const std::lock_guard lock(m_mutex);
        if (m_blocks.size() < MaxReserveBlocks)
            m_blocks.push_back(std::move(block));
    }

private:
    std::mutex m_mutex;
    std::vector<std::unique_ptr<TCall[]>> m_blocks;
};

} // namespace

TTelCallStore::~TTelCallStore()
{
    Truncate(0);
}

void TTelCallStore::Append(TCall&& call)
{
    if (m_size == m_blocks.size() * BlockSize)
        m_blocks.push_back(BlockReserve::Instance().Take());
    (*this)[m_size] = std::move(call);
    ++m_size;
}

void TTelCallStore::Truncate(size_t size)
{
    while (m_size > size)
        (*this)[--m_size] = TCall();
    const size_t blocks = (size + BlockSize - 1) / BlockSize;
    while (m_blocks.size() > blocks) {
        BlockReserve::Instance().Give(std::move(m_blocks.back()));
        m_blocks.pop_back();
    }
}

} // namespace telefony
