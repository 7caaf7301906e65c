#pragma once

#include <QString>

class QMetaObject;
class QWidget;
class TacFrame;
class TVarList;

// The frame classes a stored report may name for its parameters. A report names a class by text
// from the database, so only a class registered here is ever created for it; registering also
// makes the class known by name to the class creator.
void RegisterReportFrame(const QMetaObject& frameClass);
void UnRegisterReportFrame(const QMetaObject& frameClass);
bool IsReportFrame(const QMetaObject* frameClass);

// Registers a report frame class for the life of the unit that holds the registrar.
class TrpsReportFrameRegistrar
{
public:
    explicit TrpsReportFrameRegistrar(const QMetaObject& frameClass);
    ~TrpsReportFrameRegistrar();
    TrpsReportFrameRegistrar(const TrpsReportFrameRegistrar&) = delete;
    TrpsReportFrameRegistrar& operator=(const TrpsReportFrameRegistrar&) = delete;

private:
    const QMetaObject& m_frameClass;
};

// The frame of a report by its class name, created through the class creator inside `parent`
// with the internal parameters given; none, after telling the user, when the name is no
// registered report frame.
TacFrame* CreateReportFrame(const QString& className, QWidget* parent, const TVarList& internalParameters);
