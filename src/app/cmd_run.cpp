#include <ostream>

#include "app/commands.h"

namespace elq::app {

int CmdRun(const Args& /*args*/, std::ostream& /*out*/, std::ostream& err) {
    err << "elqworks: 'run' is not available yet\n";
    return 1;
}

}  // namespace elq::app
