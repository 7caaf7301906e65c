#pragma once

#include <utility>

// The framework's forms and data modules have a life cycle with two more steps than a C++
// object: AfterConstruction runs once the most derived constructor has finished (the
// initialisation sequence), BeforeDestruction before the most derived destructor starts (so
// that nothing the object's work still uses is gone yet). Create them with CreateComponent.
template <class T> class TacConstructed final : public T
{
public:
    template <class... Args> explicit TacConstructed(Args&&... args) : T(std::forward<Args>(args)...)
    {
        this->AfterConstruction();
    }
    ~TacConstructed() override { this->BeforeDestruction(); }
};

// A new T that has run its initialisation. Its owner (the QObject parent, or the owner given to
// a form) frees it; a form may also free itself when it closes.
template <class T, class... Args> T* CreateComponent(Args&&... args)
{
    return new TacConstructed<T>(std::forward<Args>(args)...);
}
