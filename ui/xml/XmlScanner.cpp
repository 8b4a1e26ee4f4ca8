/*
 * Gives the inline NodeScanner an ordinary function that scans one node.
 */
#include "ui/xml/XmlScanner.h"

#include "ui/xml/XmlNodeScanner.h"

namespace xml {

int32_t ScanNode(ScanState& state, NodeToken& token) {
    return scanning::NodeScanner(state, token).Scan();
}

}  // namespace xml
