// One rewrite of a config file as a save makes it once the start-up questions are answered: a
// missing file is asked about and created on Yes, a failure gets its box. No start-up file is
// read, so a test or a traced run sees the rewrite's own work alone.
#pragma once

#include "gamecfg/ConfigRewrite.hpp"
#include "ui/ChainQuestions.hpp"
#include "ui/Reports.hpp"

#include <string>

inline TSaveResult SaveNameAsking(const std::string& path, const std::string& name) {
    TSaveResult result = SaveNameToConfig(path, name);
    if (result.status == TSaveStatus::Missing && TSaveAsker().AskToCreate(path, false))
        result = SaveNameToConfig(path, name, true);
    ReportSaveFailure(result);
    return result;
}
