import sys

# Counts how often the module itself runs.
sys.orvanth_plugin_loads = getattr(sys, "orvanth_plugin_loads", 0) + 1

def run():
    pass
