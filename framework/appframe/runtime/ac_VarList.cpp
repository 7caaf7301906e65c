/*
 * Holds named values in the order they were first put and finds them by a linear search that
 * ignores ASCII case. Searches by name run through IndexOf, whose -1 becomes a null pointer, an
 * exception or no action, depending on the caller. PutValue adds an item only when the name is
 * new, which keeps names unique. Each item is a separately owned object that carries a value,
 * possibly an array, and an optional nested list. Array changes copy the elements out, alter them
 * and store a new value.
 */
#include "ac_VarList.h"

#include <stdexcept>

namespace {

constexpr char16_t AsciiUpper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - u'a' + u'A') : c;
}

} // namespace

QString AsciiUpperCase(const QString& text)
{
    QString result = text;
    for (QChar& c : result)
        c = QChar(AsciiUpper(c.unicode()));
    return result;
}

bool AsciiSameText(const QString& a, const QString& b)
{
    // Upper-casing works unit by unit and cannot change the length, so different lengths settle
    // the answer.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (AsciiUpper(a[i].unicode()) != AsciiUpper(b[i].unicode()))
            return false;
    }
    return true;
}

EVariableNotExist::EVariableNotExist(const QString& name)
    : EacException(QStringLiteral("Variable \"%1\" not exists!").arg(name))
{}

EVariableIsNotArray::EVariableIsNotArray(const QString& name)
    : EacException(QStringLiteral("Variable \"%1\" is not array.").arg(name))
{}

// TVariable

TVariable::TVariable(const QString& name) : m_name(AsciiUpperCase(name)) {}

// Defined here because the nested list is an incomplete type where the header declares the class,
// and unique_ptr needs the full type to delete it.
TVariable::~TVariable() = default;

TVarList& TVariable::GetSubList()
{
    if (!m_subList)
        m_subList = std::make_unique<TVarList>();
    return *m_subList;
}

kis::Variant TVariable::Get(int index) const
{
    const auto& items = m_value.AsArray();
    if (index < 0 || index >= static_cast<int>(items.size()))
        throw kis::VariantError(QStringLiteral("Index pole %1 je mimo rozsah.").arg(index).toStdString());
    return items[index];
}

void TVariable::Put(int index, const kis::Variant& value)
{
    // Works on a copy, so an index out of range throws before the stored value is touched. Each
    // call copies the whole array.
    std::vector<kis::Variant> items = m_value.AsArray();
    if (index < 0 || index >= static_cast<int>(items.size()))
        throw kis::VariantError(QStringLiteral("Index pole %1 je mimo rozsah.").arg(index).toStdString());
    items[index] = value;
    m_value = kis::Variant(std::move(items));
}

void TVariable::RaiseVariableIsNotArray() const
{
    throw EVariableIsNotArray(m_name);
}

void TVariable::CheckDimension(int dimension) const
{
    if (!VarIsArray())
        RaiseVariableIsNotArray();
    if (dimension != 1)
        throw kis::VariantError(QStringLiteral("Pole nemá rozměr %1.").arg(dimension).toStdString());
}

int TVariable::VarArrayLowBound(int dimension) const
{
    CheckDimension(dimension);
    return 0;
}

int TVariable::VarArrayHighBound(int dimension) const
{
    CheckDimension(dimension);
    // An empty array gives -1, so a loop from the low to the high bound does not run.
    return static_cast<int>(m_value.AsArray().size()) - 1;
}

void TVariable::VarArrayRedim(int newHighBound)
{
    if (!VarIsArray())
        RaiseVariableIsNotArray();
    // -1 is the lowest bound allowed and makes the array empty.
    if (newHighBound < -1)
        throw kis::VariantError(
            QStringLiteral("Neplatná horní mez pole %1.").arg(newHighBound).toStdString());
    std::vector<kis::Variant> items = m_value.AsArray();
    // A high bound of 4 means five elements. Shrinking drops the tail; growing appends default
    // values.
    items.resize(static_cast<std::size_t>(newHighBound + 1));
    m_value = kis::Variant(std::move(items));
}

// TVarList

TVarList::TVarList() = default;

TVarList::~TVarList() = default;

int TVarList::IndexOf(const QString& name) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (AsciiSameText(m_items[i]->Name(), name))
            return static_cast<int>(i);
    }
    return -1;
}

// The pointer stays valid while other items are added, because the vector moves only the owning
// pointers. Deleting the item, Clear or Assign ends it.
TVariable* TVarList::FindVariable(const QString& name) const
{
    const int index = IndexOf(name);
    return index == -1 ? nullptr : m_items[index].get();
}

TVariable& TVarList::GetVariable(const QString& name) const
{
    if (TVariable* variable = FindVariable(name))
        return *variable;
    RaiseVariableNotExists(name);
}

TVariable& TVarList::GetVariableByIndex(int index) const
{
    if (index < 0 || index >= GetCount())
        throw std::out_of_range(QStringLiteral("List index out of bounds (%1)").arg(index).toStdString());
    return *m_items[index];
}

kis::Variant TVarList::GetValue(const QString& name) const
{
    return GetVariable(name).Value();
}

void TVarList::PutValue(const QString& name, const kis::Variant& value)
{
    // An existing item is changed in place, keeping its position and nested list.
    if (TVariable* variable = FindVariable(name)) {
        variable->SetValue(value);
        return;
    }
    auto variable = std::make_unique<TVariable>(name);
    variable->SetValue(value);
    m_items.push_back(std::move(variable));
}

void TVarList::Delete(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    // Items behind the deleted one move down, so indexes held by callers shift by one.
    m_items.erase(m_items.begin() + index);
}

void TVarList::Delete(const QString& name)
{
    // An unknown name gives -1, which the index version ignores.
    Delete(IndexOf(name));
}

void TVarList::Clear()
{
    m_items.clear();
}

void TVarList::Assign(const TVarList* source)
{
    // Clear would destroy the source before it could be copied.
    if (source == this)
        return;
    Clear();
    if (!source)
        return;
    for (const auto& item : source->m_items) {
        auto copy = std::make_unique<TVariable>(item->Name());
        copy->SetValue(item->Value());
        // No search for the name is needed: the list was just emptied and names in the source are
        // unique.
        m_items.push_back(std::move(copy));
    }
}

void TVarList::RaiseVariableNotExists(const QString& name) const
{
    throw EVariableNotExist(name);
}
