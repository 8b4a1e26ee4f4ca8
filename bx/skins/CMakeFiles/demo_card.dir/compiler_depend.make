# Empty custom commands generated dependencies file for demo_card.
# This may be replaced when dependencies are built.
