#pragma once

#include "Client.h"
#include "Error.h"

#include <firebird/Interface.h>

namespace kis::fb {

// A status wrapper whose failures throw kis::fb::Error; owns its engine status object.
class Status : public Firebird::BaseStatusWrapper<Status>
{
public:
    Status() : BaseStatusWrapper(Client::Master()->getStatus()) {}
    ~Status() { status->dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    static void checkException(Status* wrapper)
    {
        if (wrapper->dirty && (wrapper->getState() & Firebird::IStatus::STATE_ERRORS))
            throw Error(wrapper->status);
    }
};

// Releases (or disposes) an engine interface when it goes out of scope.
template <typename T> class Ref
{
public:
    Ref() = default;
    explicit Ref(T* p) : m_p(p) {}
    ~Ref() { reset(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& other) noexcept : m_p(other.m_p) { other.m_p = nullptr; }
    Ref& operator=(Ref&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_p = other.m_p;
            other.m_p = nullptr;
        }
        return *this;
    }
    void reset(T* p = nullptr)
    {
        if (m_p) {
            if constexpr (requires(T * t) { t->release(); })
                m_p->release();
            else
                m_p->dispose(); // disposable interfaces (parameter block builders)
        }
        m_p = p;
    }
    // Gives up ownership, for calls after which the engine has released the interface itself.
    T* release()
    {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

} // namespace kis::fb
