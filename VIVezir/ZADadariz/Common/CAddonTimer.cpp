#include "CAddonTimer.h"

CAddonTimer::CAddonTimer(const QString& functionName) : m_strFunctionName(functionName) {}

CAddonTimer::CAddonTimer(const QString& functionName, const QString& parameterName)
    : m_strFunctionName(functionName), m_strParameterName(parameterName)
{
}

void CAddonTimer::SetFunctionName(const QString& name) { m_strFunctionName = name; }

void CAddonTimer::SetFunctionParameterName(const QString& name) { m_strParameterName = name; }
