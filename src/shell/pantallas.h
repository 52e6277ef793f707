#pragma once

class TData1;
class TFPrincipal;

// Creates every screen of the program once, in the start-up order, and registers each with
// the main window under its class name. The screens bind to the data module's datasets.
void crearPantallas(TData1& datos, TFPrincipal& principal);
