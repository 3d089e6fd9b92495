#pragma once

#include <QString>

// The version of the programs, as the build names it ("2.9"); the same for all of them.
QString programVersion();
