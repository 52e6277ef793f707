/*
 * Points XDG_CONFIG_HOME at the temporary config folder while the object lives and puts back the
 * previous value, or its absence, on destruction.
 */
#include "support/temp_base.h"

#include "data/esquema.h"

TempBase::TempBase()
{
    // Whether the variable was set is kept apart from its value, since an empty value and an unset
    // variable differ.
    hadConfig_ = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    previousConfig_ = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config().toUtf8());
}

TempBase::~TempBase()
{
    if (hadConfig_)
        qputenv("XDG_CONFIG_HOME", previousConfig_);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

void TempBase::crear() const { esquema::crearBase(base()); }
