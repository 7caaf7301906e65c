/*
 * Looks up, creates and copies the named parameters of a statement. The list owns them through
 * pointers, so a reference from CreateParam stays valid while more are added, but not after Clear
 * or Assign.
 */
#include "Params.h"

#include "DataError.h"

namespace kis::data {

qsizetype Param::Size() const
{
    switch (m_value.Type()) {
    case VariantType::Bytes:
        return m_value.AsBytes().size();
    case VariantType::Text:
        return m_value.AsString().toUtf8().size();
    default:
        return 0;
    }
}

Param* ParamList::FindParam(const QString& name) const
{
    for (const auto& param : m_params)
        if (param->Name().compare(name, Qt::CaseInsensitive) == 0)
            return param.get();
    return nullptr;
}

Param& ParamList::ParamByName(const QString& name) const
{
    if (Param* param = FindParam(name))
        return *param;
    throw DataError(QStringLiteral("Parametr \"%1\" nebyl nalezen.").arg(name));
}

Param& ParamList::CreateParam(const QString& name, FieldType dataType, ParamType paramType)
{
    // Duplicate names are not checked here; FindParam would return the first of them.
    return *m_params.emplace_back(std::make_unique<Param>(name, dataType, paramType));
}

void ParamList::Assign(const ParamList& other)
{
    // A list assigned to itself would be emptied here, so operator= checks for that first.
    m_params.clear();
    for (const auto& param : other.m_params)
        m_params.push_back(std::make_unique<Param>(*param));
}

} // namespace kis::data
