#pragma once

namespace shell {

// Registers the program's pictures (resources/recursos.qrc). They are compiled into a static
// library, whose registration the linker would drop unless something refers to it. Calling
// it more than once is harmless.
void registrarRecursos();

} // namespace shell
