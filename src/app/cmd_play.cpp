#include <ostream>

#include "app/commands.h"

namespace elq::app {

int CmdPlay(const Args& /*args*/, std::ostream& /*out*/, std::ostream& err) {
    err << "elqworks: 'play' is not available yet\n";
    return 1;
}

}  // namespace elq::app
