/*
 * Keeps one process-wide list of script functions, looked up by name in any case and guarded by a
 * mutex. Lookups and listings hand out copies, so a caller runs a function without holding the
 * lock.
 */
#include "ScriptFunctions.h"

#include <algorithm>
#include <mutex>

namespace kis::report {

namespace {

struct Registry
{
    std::mutex Mutex;
    std::vector<ScriptFunction> Functions; // in registration order
};

// Built on first use, so registration works even from static initializers of other source files.
Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

auto FindIn(std::vector<ScriptFunction>& functions, const QString& name)
{
    return std::find_if(functions.begin(), functions.end(), [&name](const ScriptFunction& f) {
        return f.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

} // namespace

void ScriptFunctions::Register(ScriptFunction function)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.Mutex);
    auto it = FindIn(registry.Functions, function.Name);
    // A replaced function keeps its place in the order; a new name goes to the end.
    if (it != registry.Functions.end())
        *it = std::move(function);
    else
        registry.Functions.push_back(std::move(function));
}

void ScriptFunctions::Unregister(const QString& name)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.Mutex);
    auto it = FindIn(registry.Functions, name);
    if (it != registry.Functions.end())
        registry.Functions.erase(it);
}

std::vector<ScriptFunction> ScriptFunctions::All()
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.Mutex);
    return registry.Functions;
}

bool ScriptFunctions::Find(const QString& name, ScriptFunction& function)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.Mutex);
    auto it = FindIn(registry.Functions, name);
    if (it == registry.Functions.end())
        return false;
    // The copy stays usable even if the function is unregistered or replaced right after.
    function = *it;
    return true;
}

} // namespace kis::report
