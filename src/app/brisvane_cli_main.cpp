// Brisvane's command-line front door, working on the application folder it lies in.

#include "audio/BatchRun.h"
#include "audio/BatchRunDisplay.h"
#include "audio/LrcWriter.h"
#include "audio/Mp3Encoder.h"
#include "base/EditorBoxes.h"
#include "base/Helpers.h"
#include "base/WordRecord.h"
#include "base/WorkFolders.h"
#include "platform/EspeakSpeechEngine.h"
#include "platform/Prompt.h"
#include "settings/SettingsStore.h"
#include "shell/BrisvaneCommandLine.h"
#include "shell/BrisvaneCore.h"
#include "shell/WordListView.h"
#include "shell/WordListWindow.h"
#include "store/RecordSet.h"
#include "store/RecordStore.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return BrisvaneCommandLine::run(QCoreApplication::arguments(), out, err);
}
