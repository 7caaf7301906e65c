#pragma once

#include "ac_Exception.h"
#include "core/Variant.h"

#include <QString>

#include <memory>
#include <vector>

class TVarList;

class EVariableNotExist : public EacException
{
public:
    explicit EVariableNotExist(const QString& name);
};

class EVariableIsNotArray : public EacException
{
public:
    explicit EVariableIsNotArray(const QString& name);
};

// One named value of a TVarList. The name is upper-cased (ASCII letters only) when the item is
// made and never changes.
class TVariable
{
public:
    explicit TVariable(const QString& name);
    ~TVariable();
    TVariable(const TVariable&) = delete;
    TVariable& operator=(const TVariable&) = delete;

    const QString& Name() const { return m_name; }
    kis::Variant Value() const { return m_value; }
    void SetValue(const kis::Variant& value) { m_value = value; }

    // The nested list, created empty on the first call and owned by the item.
    TVarList& GetSubList();
    TVarList& SubList() { return GetSubList(); }
    bool HasSubList() const { return m_subList != nullptr; }

    // Elements of a one-dimensional array value; out-of-range indexes and non-array values
    // raise kis::VariantError.
    kis::Variant Get(int index) const;
    void Put(int index, const kis::Variant& value);

    // These raise EVariableIsNotArray when the value is no array. The only dimension is 1.
    int VarArrayLowBound(int dimension) const;
    int VarArrayHighBound(int dimension) const;
    void VarArrayRedim(int newHighBound);

    kis::VariantType VarType() const { return m_value.Type(); }
    bool VarIsArray() const { return m_value.IsArray(); }

private:
    void RaiseVariableIsNotArray() const;
    void CheckDimension(int dimension) const;

    QString m_name;
    kis::Variant m_value;
    std::unique_ptr<TVarList> m_subList;
};

// Ordered bag of named values that carries parameters between forms, frames, data modules,
// grids and reports. Names match without regard to the case of ASCII letters only.
class TVarList
{
public:
    TVarList();
    ~TVarList();
    TVarList(const TVarList&) = delete;
    TVarList& operator=(const TVarList&) = delete;

    int GetCount() const { return static_cast<int>(m_items.size()); }
    int IndexOf(const QString& name) const;
    TVariable* FindVariable(const QString& name) const;
    bool Exists(const QString& name) const { return IndexOf(name) != -1; }
    TVariable& GetVariable(const QString& name) const;
    // Raises std::out_of_range outside 0 .. count-1.
    TVariable& GetVariableByIndex(int index) const;
    TVariable& Variables(const QString& name) const { return GetVariable(name); }
    TVariable& VariablesByIndex(int index) const { return GetVariableByIndex(index); }

    kis::Variant GetValue(const QString& name) const;
    void PutValue(const QString& name, const kis::Variant& value);

    // Both do nothing for an index or a name without an item.
    void Delete(int index);
    void Delete(const QString& name);
    void Clear();
    // Copies names and values of the source (no sub-lists); a null source leaves the list empty.
    void Assign(const TVarList* source);

private:
    [[noreturn]] void RaiseVariableNotExists(const QString& name) const;

    std::vector<std::unique_ptr<TVariable>> m_items;
};

// Upper-cases the ASCII letters a to z only; everything else stays.
QString AsciiUpperCase(const QString& text);
// Equal when only the case of ASCII letters differs.
bool AsciiSameText(const QString& a, const QString& b);
