// Registration of every class that documents store by class name.
#pragma once

// Registers each stored class of the model, analysis, logger, storage and
// foundation records with the class registry, so a document can create any
// of them from its stored class name even in a program whose code never names
// the class. Cheap after the first call; called by the document load
// functions and at program start-up.
void RegisterStoredClasses();
