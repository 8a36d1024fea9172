#include <ostream>

#include "app/commands.h"

namespace elq::app {

int CmdPorts(const Args& /*args*/, std::ostream& /*out*/, std::ostream& err) {
    err << "elqworks: 'ports' is not available yet\n";
    return 1;
}

}  // namespace elq::app
