/*
 * Builds, searches and tears down the centre's list of modules. Loading runs in three passes over
 * one list: resource nodes become modules, security tags and forms, then forms get their pictures,
 * and last the form tags get their rights, which needs the complete list. Lookups walk from module
 * to package to form and compare names without regard to case. Modules and forms keep plain
 * indexes into three shared image lists, so those lists are emptied when the modules are freed or
 * a new load starts. Closing takes each module off the list before destroying it.
 */
#include "ac_AppCentrePrivate.h"

#include "ac_CentreLink.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/runtime/ac_Exception.h"
#include "appframe/ui/ac_Form.h"
#include "appframe/ui/ac_WaitCursor.h"

#include <QApplication>
#include <QDir>
#include <QDomElement>
#include <QFileInfo>
#include <QImageReader>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

namespace {

// An XML document of a resource node; a text that is not XML fails the module list.
QDomDocument ParseNodeXml(const TacResource& node)
{
    QDomDocument document;
    // A node without a value gives a null document; its root element is null too and reads each
    // attribute as an empty string.
    if (!node.Value())
        return document;
    QString error;
    int line = 0;
    int column = 0;
    if (!document.setContent(*node.Value(), &error, &line, &column))
        throw EacException(
            QStringLiteral("Uzel \"%1\" neobsahuje platný dokument XML: %2 (řádek %3, sloupec %4)")
                .arg(node.Name, error)
                .arg(line)
                .arg(column));
    return document;
}

// Turns the resource domain "modules" into module centres, their form classes and pictures.
class ModuleListReader
{
public:
    // The reader keeps references, so the centre, the list and the image lists must outlive it.
    // Only dbSettings may be null; the units settings are then not read.
    ModuleListReader(TacAppCentre& centre, std::vector<std::unique_ptr<TacModuleCentre>>& modules,
                     TacDBSettings* dbSettings, TacImageList& largeImages, TacImageList& smallImages,
                     TacImageList& formImages)
        : m_centre(centre), m_modules(modules), m_dbSettings(dbSettings), m_largeImages(largeImages),
          m_smallImages(smallImages), m_formImages(formImages)
    {}

    // Expects the nodes in tree order: a level 0 node opens a module and the deeper nodes after it
    // belong to that module until the next level 0. A level 1 node that is no menu, and anything
    // below level 2, is passed over.
    void ReadNodes(const TacResourceList& nodes)
    {
        // Points at the module object, not at its slot in the vector, so it stays valid when the
        // vector grows.
        TacModuleCentre* current = nullptr;
        for (int i = 0; i < nodes.Count(); ++i) {
            // Keeps a splash screen painted; the user cannot act while the list is half built.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            const TacResource& node = nodes.Resources(i);
            // Takes the part after the last dot: "A.B.C" gives "C", and a name without a dot stays
            // whole.
            const QString name = node.Name.section(u'.', -1);
            if (node.Level == 0) {
                current = &AppendModule(name, node.Rights);
            } else if (!current) {
                // A deeper node before the first level 0 node has no module to go to.
                continue;
            } else if (node.Level == 1 && node.NodeType == ntMenu) {
                ReadDescriptor(*current, node);
            } else if (node.Level == 2 && node.NodeType == ntSecurityTag) {
                // Tested before the general level 2 branch below, which would otherwise register
                // the security tag as a form.
                current->AddSecurityTag(std::make_unique<TacModuleSecurityTag>(&m_centre, name, node.Rights));
            } else if (node.Level == 2) {
                ReadFormClass(*current, name, node);
            }
        }
    }

    // Runs after ReadNodes, because it needs both the module's descriptor and its complete set of
    // forms. Modules without a descriptor or without a "pictures" element are skipped.
    void ReadFormPictures()
    {
        for (const std::unique_ptr<TacModuleCentre>& module : m_modules) {
            if (!module->Descriptor())
                continue;
            const QDomElement pictures =
                module->Descriptor()->documentElement().firstChildElement(QStringLiteral("pictures"));
            if (pictures.isNull())
                continue;
            const TacPackageInfo& package = module->PackageInfo();
            for (int i = 0; i < package.GetFormInfosCount(); ++i) {
                TacFormInfo& form = *package.GetFormInfos(i);
                const QString picture = FormPicture(pictures, form.FormClassName());
                const int index =
                    AddPicture(m_formImages, QStringLiteral("Forms"), QStringLiteral("Small"), picture);
                // With no picture the form keeps the index it already had; -1 is not written over
                // it.
                if (index >= 0)
                    form.SetImageIndex(index);
            }
        }
    }

    // Each form tag takes the rights of the module tag it names.
    void ResolveRights()
    {
        // A tag may name a module other than its own, even a later one, so this pass waits until
        // all nodes are read. GetModuleByName searches the same list that the reader has been
        // filling.
        for (const std::unique_ptr<TacModuleCentre>& module : m_modules) {
            const TacPackageInfo& package = module->PackageInfo();
            for (int i = 0; i < package.GetFormInfosCount(); ++i) {
                const TacFormInfo& form = *package.GetFormInfos(i);
                for (int t = 0; t < form.GetSecurityTagsCount(); ++t) {
                    TacFormInfoSecurityTag& tag = *form.GetSecurityTags(t);
                    const TacModuleCentre* owner = m_centre.GetModuleByName(tag.GetModulPart());
                    // If the module or its tag is not found, the form tag keeps the rights it had.
                    if (const TacModuleSecurityTag* source =
                            owner ? owner->GetSecurityTagsByName(tag.GetObjectPart()) : nullptr)
                        tag.SetRights(source->Rights());
                }
            }
        }
    }

private:
    TacModuleCentre& AppendModule(const QString& name, qint64 rights)
    {
        auto module = std::make_unique<TacModuleCentre>(m_centre, name);
        module->SetLogger(m_centre.DefaultLogger());
        module->SetRights(rights);
        m_modules.push_back(std::move(module));
        // The local pointer is empty after the move, so the reference is taken from the list,
        // which now owns the module.
        return *m_modules.back();
    }

    // Stores the parsed document in the module and copies the root's attributes from it. The
    // document stays there because ReadFormPictures reads its "pictures" element later.
    void ReadDescriptor(TacModuleCentre& module, const TacResource& node)
    {
        module.SetDescriptor(ParseNodeXml(node));
        const QDomElement root = module.Descriptor()->documentElement();
        module.SetCaption(root.attribute(QStringLiteral("caption")));
        module.SetHint(root.attribute(QStringLiteral("hint")));
        // Only "1", with or without blanks around it, means internal; a missing attribute or a
        // text such as "true" gives false.
        module.SetInternal(root.attribute(QStringLiteral("internal")).trimmed() == QLatin1String("1"));
        module.SetImageName(root.attribute(QStringLiteral("picture")));
        module.SetTableNamePrefix(root.attribute(QStringLiteral("tableNamePrefix")));
        // Without the attribute the module keeps its default position. " 12 " gives 12, while "1a"
        // or an empty text throws and ends the whole load.
        if (root.hasAttribute(QStringLiteral("position"))) {
            bool ok = false;
            const int position = root.attribute(QStringLiteral("position")).trimmed().toInt(&ok);
            if (!ok)
                throw EacException(QStringLiteral("Pozice modulu \"%1\" není celé číslo: \"%2\"")
                                       .arg(module.objectName(), root.attribute(QStringLiteral("position"))));
            module.SetPosition(position);
        }
        // The same file name is looked up in the Large and the Small folder, and each result
        // stands alone: if just one of the files exists, the other index becomes -1.
        if (!module.ImageName().isEmpty()) {
            module.SetLargeImageIndex(AddPicture(m_largeImages, QStringLiteral("Modules"),
                                                 QStringLiteral("Large"), module.ImageName()));
            module.SetSmallImageIndex(AddPicture(m_smallImages, QStringLiteral("Modules"),
                                                 QStringLiteral("Small"), module.ImageName()));
        }
        ReadUnitsSettings(module);
    }

    // Optional override from the database. With no settings object, an inactive one, a missing key
    // or an empty value, the module keeps the setting it had.
    void ReadUnitsSettings(TacModuleCentre& module)
    {
        if (!m_dbSettings || !m_dbSettings->Active())
            return;
        // For a module with the object name "ABC" the key is "MODULES.ABC.UTVARY".
        const QString key = QStringLiteral("MODULES.%1.UTVARY").arg(module.objectName());
        if (!m_dbSettings->ValueExists(key))
            return;
        const kis::Variant value = m_dbSettings->Read(key);
        if (!value.IsEmptyOrNull())
            module.SetUnitsSettings(static_cast<TModuleUnitsSettings>(value.AsInt()));
    }

    // Registers the form by name first, so FindFormInfo finds it even when the node is of another
    // type or has no value; such a form just gets no parameters, menu flag or tags here.
    void ReadFormClass(TacModuleCentre& module, const QString& name, const TacResource& node)
    {
        TacFormInfo& form = module.PackageInfo().AddFormInfo(name);
        if (node.NodeType != ntClass || !node.Value())
            return;
        const QDomElement root = ParseNodeXml(node).documentElement();
        // "parameters": the internal parameters the window needs, separated by commas.
        QStringList required;
        // "A, B,,C" gives A, B and C: the split drops empty parts, and the trimmed test drops
        // parts made of blanks. The loop variable hides the form's name parameter.
        for (const QString& name :
             root.attribute(QStringLiteral("parameters")).split(u',', Qt::SkipEmptyParts))
            if (!name.trimmed().isEmpty())
                required << name.trimmed();
        form.SetRequiredParameters(required);
        // Compared without trimming, unlike "internal" in the descriptor, so " 1 " does not count.
        form.SetMenuItem(root.attribute(QStringLiteral("menu")) == QLatin1String("1"));
        const QDomElement tags = root.firstChildElement(QStringLiteral("securityTags"));
        // A missing "securityTags" element is null and has no children, so the loop does not run.
        // Elements with other names are ignored. The tags get their rights later, in
        // ResolveRights.
        for (QDomElement tag = tags.firstChildElement(); !tag.isNull(); tag = tag.nextSiblingElement()) {
            if (tag.tagName().compare(QLatin1String("securitytag"), Qt::CaseInsensitive) == 0)
                form.AddSecurityTag(std::make_unique<TacFormInfoSecurityTag>(
                    &m_centre, tag.attribute(QStringLiteral("name")), tag.attribute(QStringLiteral("page"))));
        }
    }

    // The element's tag name is the form class name, and the first match wins. No match gives an
    // empty string, which AddPicture answers with -1.
    static QString FormPicture(const QDomElement& pictures, const QString& formClassName)
    {
        for (QDomElement picture = pictures.firstChildElement(); !picture.isNull();
             picture = picture.nextSiblingElement()) {
            if (picture.tagName().compare(formClassName, Qt::CaseInsensitive) == 0)
                return picture.attribute(QStringLiteral("picture"));
        }
        return {};
    }

    // "Images/<folder>/<size>/<picture>" in the program folder, at the list's size. A
    // missing file (or one outside that folder) gives -1 silently; an unreadable one is shown.
    int AddPicture(TacImageList& images, const QString& folder, const QString& size, const QString& picture)
    {
        if (picture.isEmpty())
            return -1;
        // "Images/" is appended directly, so ProgramPath() has to end with a separator.
        const QString pictureFolder =
            QDir::cleanPath(m_centre.ProgramPath() + QStringLiteral("Images/") + folder + u'/' + size);
        const QString path = QDir::cleanPath(pictureFolder + u'/' + picture);
        // cleanPath has already resolved any "..", so the prefix shows where the file really lies.
        // The added slash matters: for the folder "Small", the picture "../Small2/a.png" leads to
        // "Small2/a.png", which begins with "Small" but not with "Small/".
        if (!path.startsWith(pictureFolder + u'/') || !QFileInfo(path).isFile())
            return -1;
        QImageReader reader(path);
        const QImage image = reader.read();
        // The exception is built for display and not thrown, so one damaged picture does not stop
        // the loading of the modules.
        if (image.isNull()) {
            acShowDatabaseException(
                EacException(QStringLiteral("Obrázek \"%1\" nelze načíst: %2")
                                 .arg(QDir::toNativeSeparators(path), reader.errorString())),
                m_centre.GetMessage(QStringLiteral("messages.errors.cannot_load_modules")), &m_centre);
            return -1;
        }
        return images.AddMasked(image);
    }

    TacAppCentre& m_centre;
    std::vector<std::unique_ptr<TacModuleCentre>>& m_modules;
    TacDBSettings* m_dbSettings;
    TacImageList& m_largeImages;
    TacImageList& m_smallImages;
    TacImageList& m_formImages;
};

// Compares the class name as text, so this unit does not need the splash screen's header. The
// match is exact; a derived class with its own meta-object does not count.
bool IsSplashScreen(const QWidget* window)
{
    return qstrcmp(window->metaObject()->className(), "TfrmSplashScreen") == 0;
}

// A TacForm is closed through its own Close, another MDI child through the subwindow that frames
// it, and anything else directly.
void CloseWindow(QWidget* window)
{
    if (auto* form = qobject_cast<TacForm*>(window))
        form->Close();
    else if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        sub->close();
    else
        window->close();
}

// Every visible window but the main window, the splash screen and the host's own, the last first:
// MDI children, then the top-level windows.
void CloseOtherWindows()
{
    // Without a QApplication there can be no widgets to close.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    const QWidget* mainWindow = acMainWindow();
    // Closing one window may delete others in the list; QPointer turns those entries null and the
    // loop below skips them.
    QList<QPointer<QWidget>> windows;
    if (const QMdiArea* area = acMainMDIArea()) {
        // Stacking order puts the topmost subwindow last, and prepending turns it round, so the
        // topmost is closed first.
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::StackingOrder)) {
            if (sub->widget())
                windows.prepend(sub->widget());
        }
    }
    const QWidgetList topLevel = QApplication::topLevelWidgets();
    for (auto window = topLevel.crbegin(); window != topLevel.crend(); ++window) {
        // Leaves out popups, tool windows, tooltips and other special top-level types.
        const Qt::WindowType type = (*window)->windowType();
        if (type == Qt::Window || type == Qt::Dialog)
            windows << *window;
    }
    for (const QPointer<QWidget>& window : windows) {
        if (!window || window == mainWindow || IsSplashScreen(window) || WindowTag(window) == acHostWindowTag)
            continue;
        // For an MDI child the subwindow's visibility decides, and the host's tag may sit on the
        // subwindow as well as on the widget inside it.
        const auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        if ((sub ? sub->isVisible() : window->isVisible()) && WindowTag(sub) != acHostWindowTag)
            CloseWindow(window);
    }
}

} // namespace

bool TacAppCentre::LoadModules()
{
    return LoadModulesFrom(Resources(), DBSettings());
}

// Takes its sources as parameters, so modules can come from resources other than the centre's own.
// Without resources it returns false with no message. An exception on the way is shown and gives
// false; modules read before it stay on the list.
bool TacAppCentre::LoadModulesFrom(TacResources* resources, TacDBSettings* dbSettings)
{
    const TacHourGlassCursor cursor;
    if (!resources)
        return false;
    const auto announce = [this](const QString& text) {
        if (OnSplashScreenText)
            OnSplashScreenText(text);
    };
    announce(QStringLiteral("Načítám moduly.."));
    // The list must exist before the reader takes a reference to it. From here on GetModulesCount
    // gives 0 or more instead of -1.
    if (!d->moduleList)
        d->moduleList.emplace();
    ClearImageLists();
    try {
        // Set before ReadDomain: the modules' data lies in nodes below the top level, and
        // ParseNodeXml needs their values. The settings are not put back afterwards.
        resources->SetFindDepth(4);
        resources->SetReadSubnodes(true);
        resources->SetReadValues(true);
        ModuleListReader reader(*this, *d->moduleList, dbSettings, d->moduleLargeImages, d->moduleSmallImages,
                                d->formSmallImages);
        // A null result adds no modules but is no failure; the function still returns true.
        if (const std::unique_ptr<TacResourceList> nodes = resources->ReadDomain(QStringLiteral("modules")))
            reader.ReadNodes(*nodes);
        reader.ReadFormPictures();
        announce(QStringLiteral("Inicializuji práva.."));
        reader.ResolveRights();
        return true;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, GetMessage(QStringLiteral("messages.errors.cannot_load_modules")),
                                this);
        return false;
    }
}

// Looks among the registered classes first and loads the form's package only when the class is not
// there yet. Null means unknown, not loadable or not permitted.
const QMetaObject* TacAppCentre::GetClass(const QString& className, bool checkRights)
{
    const auto granted = [&](const QMetaObject* formClass) -> const QMetaObject* {
        // Rights count only when the caller asks for them and the centre is not in test mode. A
        // class that no module lists as a form is then refused, as there is no form info to ask.
        if (!formClass || !checkRights || TestModul())
            return formClass;
        const TacFormInfo* info = FindFormInfo(className);
        return info && info->IsRightEnabled(0) ? formClass : nullptr;
    };
    if (const QMetaObject* formClass = FindClass(className))
        return granted(formClass);
    TacPackageInfo* package = FindPackageInfo(className);
    // If the package is already loaded and the class is still unknown, loading it again would
    // bring nothing new.
    if (!package || package->PackageLoaded() || !package->Load())
        return nullptr;
    // Loading the package registered its classes.
    return granted(FindClass(className));
}

// The first match in list order wins, and before the first load there is none. The form belongs to
// its module's package, so the pointer must not be kept beyond the life of that module.
TacFormInfo* TacAppCentre::FindFormInfo(const QString& formClassName) const
{
    if (!d->moduleList)
        return nullptr;
    for (const std::unique_ptr<TacModuleCentre>& module : *d->moduleList) {
        const TacPackageInfo& package = module->PackageInfo();
        for (int i = 0; i < package.GetFormInfosCount(); ++i) {
            TacFormInfo* form = package.GetFormInfos(i);
            if (form->FormClassName().compare(formClassName, Qt::CaseInsensitive) == 0)
                return form;
        }
    }
    return nullptr;
}

TacModuleCentre* TacAppCentre::FindModuleCentre(const QString& formClassName) const
{
    const TacFormInfo* form = FindFormInfo(formClassName);
    return form ? &form->PackageInfo().ModuleCentre() : nullptr;
}

TacPackageInfo* TacAppCentre::FindPackageInfo(const QString& formClassName) const
{
    const TacFormInfo* form = FindFormInfo(formClassName);
    return form ? &form->PackageInfo() : nullptr;
}

// An index out of range gives null, so callers can pass on the -1 of IndexOfModule unchecked.
// GetCount is 0 without a list, which keeps the dereference from being reached.
TacModuleCentre* TacAppCentre::GetModule(int index) const
{
    return index >= 0 && index < GetCount() ? (*d->moduleList)[static_cast<std::size_t>(index)].get()
                                            : nullptr;
}

TacModuleCentre* TacAppCentre::GetModuleByName(const QString& name) const
{
    return GetModule(IndexOfModule(name));
}

int TacAppCentre::IndexOfModule(const QString& name) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (GetModule(i)->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Compares addresses and does not touch the module itself; null gives -1.
int TacAppCentre::IndexOfModule(const TacModuleCentre* module) const
{
    for (int i = 0; module && i < GetCount(); ++i) {
        if (GetModule(i) == module)
            return i;
    }
    return -1;
}

// If several modules share a caption, the first one is returned.
int TacAppCentre::IndexOfModuleByCaption(const QString& caption) const
{
    for (int i = 0; i < GetCount(); ++i) {
        if (GetModule(i)->Caption().compare(caption, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Counts a list not yet created as 0, which suits loops; GetModulesCount tells that state apart
// with -1.
int TacAppCentre::GetCount() const
{
    return d->moduleList ? static_cast<int>(d->moduleList->size()) : 0;
}

int TacAppCentre::GetModulesCount() const
{
    return d->moduleList ? static_cast<int>(d->moduleList->size()) : -1;
}

// False means either that there is no such module or that the module's own Close returned false.
bool TacAppCentre::CloseModule(int index)
{
    TacModuleCentre* module = GetModule(index);
    return module && module->Close();
}

bool TacAppCentre::CloseModule(const QString& name)
{
    return CloseModule(IndexOfModule(name));
}

// Frees the modules first and then closes the windows that are left. The list itself stays, empty,
// so GetModulesCount gives 0 afterwards; ClearModules removes the list as well and brings back -1.
bool TacAppCentre::CloseAllModules()
{
    try {
        FreeModules();
        ClearImageLists();
        CloseOtherWindows();
        return true;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
        return false;
    }
}

void TacAppCentre::ClearModules()
{
    FreeModules();
    d->moduleList.reset();
    ClearImageLists();
}

void TacAppCentre::FreeModules()
{
    // Both conditions are tested anew on each turn, since destroying a module can run code that
    // changes the list.
    while (d->moduleList && !d->moduleList->empty()) {
        // Off the list before it goes, so that its windows find a consistent list.
        const std::unique_ptr<TacModuleCentre> module = std::move(d->moduleList->back());
        // Removes the emptied slot; the module itself is destroyed just after this, at the end of
        // the loop body.
        d->moduleList->pop_back();
    }
}

// Takes one module off the list and destroys it, so the caller's pointer is invalid afterwards. A
// module that is not on the list is left alone.
void TacAppCentre::ReleaseModule(TacModuleCentre* module)
{
    if (!d->moduleList)
        return;
    const auto found =
        std::find_if(d->moduleList->begin(), d->moduleList->end(),
                     [module](const std::unique_ptr<TacModuleCentre>& item) { return item.get() == module; });
    if (found == d->moduleList->end())
        return;
    // Moved out first, so that erase drops an empty pointer and the module dies on return, when
    // the list is consistent again.
    const std::unique_ptr<TacModuleCentre> released = std::move(*found);
    d->moduleList->erase(found);
}

// Indexes handed out by AddPicture mean nothing after this, so it goes together with freeing or
// reloading the modules.
void TacAppCentre::ClearImageLists()
{
    d->moduleLargeImages.Clear();
    d->moduleSmallImages.Clear();
    d->formSmallImages.Clear();
}
