import sys

def run():
    # Imported on each run: the name is looked up again every time.
    import helper
    sys.modules["__main__"].__dict__["ran"] = helper.VALUE
