/*
 * Keeps the centre's data behind its pointer d, so that a change here does not touch the public
 * header. The kind of pointer tells the ownership: unique_ptr members die with this structure,
 * while QPointer members watch objects that may be deleted elsewhere and then read as null.
 * Members are destroyed in reverse order, so any modules still on the list go before the databases
 * and messages declared above them.
 */
#pragma once

// The centre's state and the models it keeps, seen only by the centre's own units.

#include "ac_ActionHook.h"
#include "ac_AppCentre.h"
#include "ac_ModuleCentre.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/models/ac_Companies.h"
#include "appframe/models/ac_CompanyInfos.h"
#include "appframe/models/ac_CustomSettings.h"
#include "appframe/models/ac_DBSettings.h"
#include "appframe/models/ac_Messages.h"
#include "appframe/models/ac_Resources.h"
#include "appframe/models/ac_Settings.h"
#include "appframe/models/ac_States.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/runtime/ac_ImageList.h"

#include <QDateTime>
#include <QPointer>

#include <optional>
#include <vector>

struct TacAppCentre::Private
{
    QPointer<TacLogger> defaultLogger;
    QPointer<TacLogger> ownLogger; // the one the constructor made
    QString programPath;
    bool helpFileExists = false;
    std::unique_ptr<TacHelpWindow> helpWindow;
    QPointer<TFocusHighLighter> focusHighLighter;
    QMetaObject::Connection focusHook;
    std::unique_ptr<TacActionHook> actionHook;
    TacMessages messages;
    bool terminated = false;
    std::unique_ptr<TacDatabase> settingsDatabase;
    std::unique_ptr<TacDatabase> baseDatabase;
    bool connectedToSettings = false;
    bool connectedToBase = false;
    QString server;
    int port = 0;
    QString user;
    QString password;
    int userPersonID = 0;
    QString userFullName;
    QStringList userRoles;
    int companyID = -1;
    int companyDatabaseID = -1;
    int defaultPeriod = -1;
    int defaultPeriodSegment = -1;
    // The shared models; the centre owns the ones it creates.
    QPointer<TacBooks> books;
    // Test these pointers before use: each is null until it is set, and becomes null again when
    // its object is deleted.
    QPointer<TacCompanies> companies;
    QPointer<TacCompanyInfos> companyInfos;
    QPointer<TacDBSettings> dbSettings;
    QPointer<TacPeriods> periods;
    // A plain pointer, which does not become null by itself when the object is deleted, unlike its
    // neighbours.
    TacReports* reports = nullptr;
    QPointer<TacResources> resources;
    QPointer<TacStates> states;
    QPointer<TacUnits> units;
    QPointer<TacDBExceptions> dbExceptionsBase;
    QPointer<TacDBExceptions> dbExceptionsSettings;
    bool testModul = false;
    bool developerMode = false;
    bool noUpdate = false;
    bool serviceMode = false;
    bool restartAfterSettingsDBUpdate = false;
    bool programFilesUpdated = false;
    bool isMDIMaximized = false;
    bool firstMDIStateRead = true;
    QDateTime lastConnection;
    QString versionBaseDatabase;
    QString versionSettingsDatabase;
    QDateTime dateBaseDatabase;
    QDateTime dateSettingsDatabase;
    QString nameBaseDatabase;
    QString nameSettingsDatabase = QStringLiteral("Settings");
    QString iniFileName;
    QString iniFilePath;
    QString loggFileName;
    QPointer<QObject> globalImageList;
    QPointer<TacSettings> settings;
    QPointer<TacUserSettings> userSettings;
    // Starts as false, so UpdateJournalTest refuses to recover a company database until the user
    // is known to be an administrator.
    bool userIsAdministrator = false;
    QString dataFolder;
    QString programVersion;
    QPointer<TacProgressAction> progressAction;
    TacProgressManager* progressManager = nullptr; // the host's, while it keeps it set
    // None until the first LoadModules.
    std::optional<std::vector<std::unique_ptr<TacModuleCentre>>> moduleList;
    // An index is valid only in the list that gave it: modules keep one for the large and one for
    // the small list, forms one for formSmallImages.
    TacImageList moduleLargeImages{32, 32};
    TacImageList moduleSmallImages{16, 16};
    TacImageList formSmallImages{16, 16};
};
