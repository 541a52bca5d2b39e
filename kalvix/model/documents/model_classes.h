// Registration of the classes of the model and the libraries below it that
// documents store by class name.
#pragma once

// Registers each stored class of the model, logger, storage and foundation
// records with the class registry, so a document can create any of them from
// its stored class name even in a program whose code never names the class.
// Cheap after the first call; called by the document load functions. The
// classes of the libraries above the model are registered by
// RegisterStoredClasses (kalvix/registry), which calls this too.
void RegisterModelClasses();
