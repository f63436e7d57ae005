#pragma once

#include <QString>

// The scoped marker every accessor creates with its qualified name and the
// operation in progress. It records the two names and nothing else: no log,
// no time measured.
class CAddonTimer
{
public:
    CAddonTimer() = default;
    explicit CAddonTimer(const QString& functionName);
    CAddonTimer(const QString& functionName, const QString& parameterName);

    void SetFunctionName(const QString& name);
    void SetFunctionParameterName(const QString& name);
    void Elapsed() const {}
    void Restart() {}

    const QString& FunctionName() const { return m_strFunctionName; }
    const QString& ParameterName() const { return m_strParameterName; }

private:
    QString m_strFunctionName;
    QString m_strParameterName;
};
