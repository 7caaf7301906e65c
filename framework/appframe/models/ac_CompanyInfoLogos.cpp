/*
 * Holds the named pictures of a company information and writes changes to them through stored
 * procedures. Each change asks the model for leave to write, runs its procedure and only then
 * alters the list or the picture in memory. An insert also looks into the engine's error, so that
 * a name already in use gets a message of its own.
 */
#include "ac_CompanyInfos.h"

#include "appframe/appframeStrings.h"
#include "appframe/db/ac_ModelProc.h"

#include "fb/Error.h"

#include <algorithm>

using appframeStrings::Text;

namespace {

// Null when the list is missing or belongs to no information; the callers hand that on to
// CanWrite.
TacCompanyInfos* ModelOf(const TacCompanyInfoLogos* logos)
{
    return logos && logos->Info() ? logos->Info()->Owner() : nullptr;
}

// The information has a logo of that name already (a concurrent insert meets the unique key).
bool IsLogoNameTaken(const std::exception& error)
{
    // The pointer form of the cast gives null for an exception that is not the engine's, which
    // then counts as an ordinary failure.
    const auto* engine = dynamic_cast<const kis::fb::Error*>(&error);
    if (!engine)
        return false;
    // Either the database's own named exception or a violation of the unique key on the name
    // counts; both names are compared without regard to case.
    if (engine->ExceptionName().compare(QLatin1String("E_COMPANY_LOGO_NAME_EXISTS"), Qt::CaseInsensitive) ==
        0)
        return true;
    // With no arguments value(0) is an empty string, so a violation without details does not
    // match.
    return engine->HasCode(kis::fb::gds::UniqueKey) &&
           engine->Arguments().value(0).compare(QLatin1String("UQ_COMPANY_LOGOS_NAME"),
                                                Qt::CaseInsensitive) == 0;
}

} // namespace

// --- TacCompanyInfoLogo ---

TacCompanyInfoLogo::TacCompanyInfoLogo(TacCompanyInfoLogos* owner, int id, QString name, QByteArray picture)
    : m_owner(owner), m_id(id), m_name(std::move(name)), m_picture(std::move(picture))
{}

bool TacCompanyInfoLogo::Update(const QByteArray& picture)
{
    TacCompanyInfos* model = ModelOf(m_owner);
    if (!CanWrite(model, Text(appframeStrings::ECompanyInfoLogoUpdateError)))
        return false;
    RaiseAs<ECompanyInfoException>(Text(appframeStrings::ECompanyInfoLogoUpdateError), [&] {
        // Only the picture can change: the stored name is sent back as it was.
        ExecuteModelProc(model, TransactionOf(model), QStringLiteral("PCOMPANY_LOGOS_UPDATE"),
                         {{QStringLiteral("AVALUE"), picture},
                          {QStringLiteral("ANAME"), m_name},
                          {QStringLiteral("AID"), m_id}});
    });
    m_picture = picture;
    return true;
}

// --- TacCompanyInfoLogos ---

TacCompanyInfoLogos::~TacCompanyInfoLogos() = default;

TacCompanyInfoLogo* TacCompanyInfoLogos::GetLogo(int index) const
{
    // A bad index gives null here, unlike GetContact and GetInfo, which throw.
    return index >= 0 && index < GetCount() ? m_logos[index].get() : nullptr;
}

TacCompanyInfoLogo* TacCompanyInfoLogos::LogoByID(int id) const
{
    const auto found =
        std::find_if(m_logos.begin(), m_logos.end(), [id](const auto& logo) { return logo->ID() == id; });
    return found == m_logos.end() ? nullptr : found->get();
}

TacCompanyInfoLogo* TacCompanyInfoLogos::NewLogo(const QString& name, const QByteArray& picture)
{
    TacCompanyInfos* model = ModelOf(this);
    if (!CanWrite(model, Text(appframeStrings::ECompanyInfoLogoInsertError)))
        return nullptr;
    int id = -1;
    // Caught by hand instead of through RaiseAs, because the kind of error decides the message.
    // Both branches throw, so the -1 in `id` never reaches a logo.
    try {
        id = ExecuteModelProc(model, TransactionOf(model), QStringLiteral("PCOMPANY_LOGOS_INSERT"),
                              {{QStringLiteral("AID_COMPANY_INFO"), m_info->ID()},
                               {QStringLiteral("ANAME"), name},
                               {QStringLiteral("AVALUE"), picture}})
                 .AsInt();
    } catch (const std::exception& error) {
        if (IsLogoNameTaken(error))
            throw ECompanyInfoException(Text(appframeStrings::ECompanyInfoLogoNameExists));
        throw ECompanyInfoException(
            FailureMessage(Text(appframeStrings::ECompanyInfoLogoInsertError), error));
    }
    // Reached only with the id the database returned; the list owns the logo and the caller gets a
    // plain pointer.
    AddLogo(std::make_unique<TacCompanyInfoLogo>(this, id, name, picture));
    return m_logos.back().get();
}

bool TacCompanyInfoLogos::DeleteLogo(int id)
{
    TacCompanyInfos* model = ModelOf(this);
    if (!CanWrite(model, Text(appframeStrings::ECompanyInfoLogoDeleteError)))
        return false;
    // The procedure runs for any id, also one not in this list, for instance a logo that loading
    // skipped for want of a picture.
    RaiseAs<ECompanyInfoException>(Text(appframeStrings::ECompanyInfoLogoDeleteError), [&] {
        ExecuteModelProc(model, TransactionOf(model), QStringLiteral("PCOMPANY_LOGOS_DELETE"),
                         {{QStringLiteral("AID"), id}});
    });
    const auto found =
        std::find_if(m_logos.begin(), m_logos.end(), [id](const auto& logo) { return logo->ID() == id; });
    // Such an id is not found here, and erasing end() would be undefined; the result is true all
    // the same.
    if (found != m_logos.end())
        m_logos.erase(found);
    return true;
}

int TacCompanyInfoLogos::AddLogo(std::unique_ptr<TacCompanyInfoLogo> logo)
{
    // The list takes ownership and makes itself the owner, so that the logo's Update finds the
    // model.
    logo->m_owner = this;
    m_logos.push_back(std::move(logo));
    return GetCount() - 1;
}

void TacCompanyInfoLogos::Clear()
{
    m_logos.clear();
}
